/*
 * Sets one named property from an element's text, letting the property's declared type choose the
 * conversion.
 */
#include "importexport/rules/xml/set_prop_from_node.h"

#include "ground/values/assertion_failed.h"
#include "ground/values/qor_typinfo.h"
#include "importexport/rules/xml/xml_values.h"

void SetPropFromNode(TPersistent& object, const std::string& propertyName, TXmlNode node) {
  const TPropInfo* property = GetPropInfo(object, propertyName);
  if (!property)
    throw EAssertionFailed("unknown property name: " + propertyName + ", ensure that it was declared as Published");
  const std::string value = node.Value();
  // Tests the start of the type name, so TDate and TDateTime both take the XML date conversion.
  if (property->TypeName.rfind("TDate", 0) == 0) {
    SetPropValue(object, property->Name, Variant::FromDate(XmlDateValue(value)));
  } else {
    SetPropFromVariant(object, property->Name, Variant(value));
  }
}
