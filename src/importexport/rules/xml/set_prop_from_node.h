#pragma once

#include <string>

#include "platform/xml/xml_document.h"

class TPersistent;

// Sets a published property from a node's value: a date (the file's forms)
// when the property's type name begins with "TDate", else from the text.
// Raises EAssertionFailed for a property the object does not publish.
void SetPropFromNode(TPersistent& object, const std::string& propertyName, TXmlNode node);
