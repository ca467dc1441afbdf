/*
 * Builds one table that describes every kind of template object: its class, its properties with
 * their types, defaults and choices, and its rank among siblings. The lists are put together from
 * shared fragments for fonts, components and bands, and the order of the pieces decides the
 * canonical order of the properties. The table is built at the first lookup and then stays
 * unchanged, so pointers into it hold for the rest of the program. A caller finds a kind by name,
 * then a property within that kind, and can turn that property into its position, which the
 * template writer sorts by.
 */
#include "platform/report/template_schema.h"

#include "ground/values/text_basics.h"

namespace report {

namespace {

using PS = PropertySchema;
using PT = PropType;

// Appends the parts in argument order and drops no duplicates. The position of an entry in the
// result becomes its place in the written template, so swapping two parts at a call changes the
// output order.
std::vector<PropertySchema> JoinProps(std::initializer_list<std::vector<PropertySchema>> parts) {
  std::vector<PropertySchema> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The "Font." prefix is a plain part of each name; there is no nested font object in the schema.
// The report itself and every component take this list, while bands do without it. An entry added
// here shifts the positions of everything after the font block in those kinds.
const std::vector<PropertySchema>& FontProps() {
  static const std::vector<PropertySchema> props = {
      PS{"Font.Name", PT::String, "Arial", {}},
      PS{"Font.Size", PT::Number, "10", {}},
      PS{"Font.Style", PT::Idents, "[]", {"Bold", "Italic", "Underline", "StrikeOut"}},
      PS{"Font.Color", PT::Ident, "clBlack", {}},
  };
  // Callers get a reference to the one shared list, and JoinProps copies from it.
  return props;
}

// Every component starts with these and ends with ComponentTail().
std::vector<PropertySchema> ComponentHead(std::vector<PropertySchema> beforeBounds = {}) {
  // beforeBounds goes between UserName and Bounds. Label passes Caption here, so its order runs
  // UserName 0, Caption 1, Bounds 2, DataPipeline 3; in the components that pass nothing, Bounds
  // is at 1 and DataPipeline at 2.
  return JoinProps({{PS{"UserName", PT::String, "", {}}},
                    beforeBounds,
                    {PS{"Bounds", PT::Lengths, "[0, 0, 0, 0]", {}}, PS{"DataPipeline", PT::Ident, "", {}}}});
}

// Twelve properties that close each component: Alignment, the four font entries, then seven on
// visibility, references and saving. Since they come last, their positions depend on how many
// properties the kind itself brings.
std::vector<PropertySchema> ComponentTail() {
  return JoinProps(
      {{PS{"Alignment", PT::Choice, "Left", {"Left", "Right", "Center"}}},
       FontProps(),
       {PS{"Visible", PT::Boolean, "True", {}}, PS{"PrintWhen", PT::Expression, "", {}},
        PS{"ShiftRelativeTo", PT::Ref, "", {}}, PS{"DrillDown", PT::Ref, "", {}}, PS{"Save", PT::Boolean, "False", {}},
        PS{"SaveOrder", PT::Number, "0", {}}, PS{"SaveLength", PT::Number, "0", {}}}});
}

// Puts a kind's own properties between the shared head and tail. They must not repeat a name from
// either: FindProp returns the first match, so the later entry of the same name could never be
// found.
std::vector<PropertySchema> ComponentProps(std::vector<PropertySchema> own, std::vector<PropertySchema> beforeBounds = {}) {
  return JoinProps({ComponentHead(std::move(beforeBounds)), own, ComponentTail()});
}

// The nine shared properties come first and the band's own follow, so BottomOffset of DetailBand
// is at position 9. Bands get no UserName, Bounds or font entries, as these belong to the
// component fragments.
std::vector<PropertySchema> BandProps(std::vector<PropertySchema> own = {}) {
  return JoinProps(
      {{PS{"Group", PT::Ref, "", {}}, PS{"Height", PT::Length, "0", {}}, PS{"Visible", PT::Boolean, "True", {}},
        PS{"PrintWhen", PT::Expression, "", {}}, PS{"NewPage", PT::Boolean, "False", {}},
        PS{"KeepTogether", PT::Boolean, "False", {}}, PS{"Stretch", PT::Boolean, "False", {}},
        PS{"PrintOnFirstPage", PT::Boolean, "True", {}}, PS{"PrintOnLastPage", PT::Boolean, "True", {}}},
       own});
}

// Names, defaults and choices are string views, so they must refer to text that outlives the
// table; string literals do. A new kind needs an entry here and a rank that fits its place among
// the children of a report.
std::vector<KindSpec> BuildKinds() {
  // Field alone takes these six, between BlankWhenZero and Tag. With the three head entries and
  // three of its own before them, they hold positions 6 to 11, and Tag comes at 12.
  std::vector<PropertySchema> textSwitches = {
      PS{"UpperCase", PT::Boolean, "False", {}},          PS{"LowerCase", PT::Boolean, "False", {}},
      PS{"SwitchtoUnderscore", PT::Boolean, "False", {}}, PS{"SwitchNAtoBlank", PT::Boolean, "False", {}},
      PS{"SwitchDateOld", PT::Boolean, "False", {}},      PS{"SwitchDateDao", PT::Boolean, "False", {}}};
  // Each entry gives name, class, properties and rank. The order of the entries affects only the
  // lookup; the rank decides the written order: components 1, Group 2, the bands 3 to 9 from title
  // to footer, FieldRef 10, Script 11. Components share rank 1, so a stable sort leaves them in
  // their given order. Defaults belong to the kind and not to the property name: WordWrap starts
  // as False in Label but as True in Memo and RichText.
  return {
      {"Report", KindClass::Report,
       JoinProps({{PS{"ArchiveFileName", PT::String, "", {}}, PS{"Tag", PT::Number, "0", {}},
                   PS{"Units", PT::Choice, "Inches", {"Inches", "Millimeters"}}, PS{"DataPipeline", PT::Ident, "", {}},
                   PS{"PaperName", PT::String, "Letter", {}}, PS{"PaperWidth", PT::Length, "", {}},
                   PS{"PaperHeight", PT::Length, "", {}},
                   PS{"Orientation", PT::Choice, "Portrait", {"Portrait", "Landscape"}},
                   PS{"Margins", PT::Lengths, "[0, 0, 0, 0]", {}}, PS{"Columns", PT::Number, "1", {}},
                   PS{"ColumnWidth", PT::Length, "0", {}}, PS{"ColumnSpacing", PT::Length, "0", {}},
                   PS{"StartingLabel", PT::Number, "1", {}}, PS{"Copies", PT::Number, "1", {}}},
                  FontProps(),
                  {PS{"PassSetting", PT::Choice, "OnePass", {"OnePass", "TwoPass"}},
                   PS{"TextFileType", PT::Choice, "Comma", {"Comma", "Tab", "FixedLength", "Custom"}},
                   PS{"TextFileDelimiter", PT::String, ",", {}}, PS{"LineEnding", PT::Choice, "CRLF", {"CRLF", "LF"}},
                   PS{"PrinterName", PT::String, "", {}}, PS{"BinName", PT::String, "", {}}}}),
       0},
      {"Label", KindClass::Component,
       ComponentProps({PS{"AutoSize", PT::Boolean, "False", {}}, PS{"WordWrap", PT::Boolean, "False", {}}},
                      {PS{"Caption", PT::String, "", {}}}),
       1},
      {"Group",
       KindClass::Leaf,
       {PS{"DataPipeline", PT::Ident, "", {}}, PS{"DataField", PT::String, "", {}},
        PS{"NewPage", PT::Boolean, "False", {}}, PS{"ResetPageNumber", PT::Boolean, "False", {}},
        PS{"KeepTogether", PT::Boolean, "False", {}}, PS{"ReprintHeader", PT::Boolean, "False", {}}},
       2},
      {"TitleBand", KindClass::Band, BandProps(), 3},
      {"HeaderBand", KindClass::Band, BandProps(), 4},
      {"GroupHeaderBand", KindClass::Band, BandProps(), 5},
      {"DetailBand", KindClass::Band,
       BandProps({PS{"BottomOffset", PT::Length, "0", {}},
                  PS{"ColumnTraversal", PT::Choice, "TopToBottom", {"TopToBottom", "LeftToRight"}},
                  PS{"BandsPerRecord", PT::Number, "1", {}}}),
       6},
      {"GroupFooterBand", KindClass::Band, BandProps(), 7},
      {"SummaryBand", KindClass::Band, BandProps(), 8},
      {"FooterBand", KindClass::Band, BandProps(), 9},
      {"FieldRef", KindClass::Leaf, {PS{"DataPipeline", PT::Ident, "", {}}, PS{"DataField", PT::String, "", {}}}, 10},
      {"Script", KindClass::Leaf, {PS{"Target", PT::Target, "", {}}, PS{"Text", PT::Code, "", {}}}, 11},
      {"Field", KindClass::Component,
       ComponentProps(JoinProps({{PS{"DataField", PT::String, "", {}}, PS{"DisplayFormat", PT::String, "", {}},
                                  PS{"BlankWhenZero", PT::Boolean, "False", {}}},
                                 textSwitches,
                                 {PS{"Tag", PT::Number, "0", {}}}})),
       1},
      {"Calc", KindClass::Component,
       ComponentProps({PS{"CalcType", PT::Choice, "Sum", {"Sum", "Count", "Min", "Max", "Average"}},
                       PS{"DataField", PT::String, "", {}}, PS{"Expression", PT::Expression, "", {}},
                       PS{"ResetGroup", PT::Ref, "", {}}, PS{"ResetOnPage", PT::Boolean, "False", {}},
                       PS{"LookAhead", PT::Boolean, "True", {}},
                       PS{"SkipInvisibleDetailLines", PT::Boolean, "True", {}},
                       PS{"DisplayFormat", PT::String, "", {}}}),
       1},
      {"CheckBox", KindClass::Component, ComponentProps({PS{"DataField", PT::String, "", {}}}), 1},
      {"Expression", KindClass::Component,
       ComponentProps({PS{"Expression", PT::Expression, "", {}}, PS{"DisplayFormat", PT::String, "", {}}}), 1},
      {"SystemVariable", KindClass::Component,
       ComponentProps({PS{"VarType",
                          PT::Choice,
                          "vtPageNo",
                          {"vtPageNo", "vtPageCount", "vtPageSet", "vtPageSetDesc", "vtDate", "vtPrintDateTime"}},
                       PS{"DisplayFormat", PT::String, "", {}}}),
       1},
      {"Memo", KindClass::Component,
       ComponentProps({PS{"Lines", PT::Memo, "", {}}, PS{"FileName", PT::String, "", {}},
                       PS{"DataField", PT::String, "", {}}, PS{"Stretch", PT::Boolean, "False", {}},
                       PS{"WordWrap", PT::Boolean, "True", {}}}),
       1},
      {"RichText", KindClass::Component,
       ComponentProps({PS{"Lines", PT::Memo, "", {}}, PS{"FileName", PT::String, "", {}},
                       PS{"DataField", PT::String, "", {}}, PS{"Stretch", PT::Boolean, "False", {}},
                       PS{"WordWrap", PT::Boolean, "True", {}}}),
       1},
      {"Line", KindClass::Component,
       ComponentProps({PS{"Position", PT::Choice, "Top", {"Top", "Bottom", "Left", "Right"}},
                       PS{"Weight", PT::Number, "0.75", {}}, PS{"Pen.Color", PT::Ident, "clBlack", {}},
                       PS{"Pen.Style", PT::Ident, "psSolid", {}}}),
       1},
      {"Shape", KindClass::Component,
       ComponentProps({PS{"Shape", PT::Choice, "Rectangle", {"Rectangle", "RoundRect", "Ellipse", "Square", "Circle"}},
                       PS{"Weight", PT::Number, "0.75", {}}, PS{"Pen.Color", PT::Ident, "clBlack", {}},
                       PS{"Pen.Style", PT::Ident, "psSolid", {}}, PS{"Brush.Color", PT::Ident, "clWhite", {}}}),
       1},
      {"Image", KindClass::Component,
       ComponentProps({PS{"Picture", PT::String, "", {}}, PS{"DataField", PT::String, "", {}},
                       PS{"Runtime", PT::Boolean, "False", {}}, PS{"Stretch", PT::Boolean, "False", {}}}),
       1},
      {"Barcode", KindClass::Component,
       ComponentProps(
           {PS{"BarcodeType", PT::Ident, "", {}}, PS{"DataField", PT::String, "", {}}, PS{"Data", PT::String, "", {}}}),
       1},
      {"Region", KindClass::Component, ComponentProps({PS{"Stretch", PT::Boolean, "False", {}}}), 1},
      {"SubReport", KindClass::Component,
       ComponentProps({PS{"SubReportType", PT::Choice, "Child", {"Child", "Section"}},
                       PS{"NewPage", PT::Boolean, "False", {}}, PS{"Stretch", PT::Boolean, "False", {}}}),
       1},
  };
}

const std::vector<KindSpec>& Kinds() {
  // A local static is initialized once, even when several threads arrive together. Nothing adds to
  // the vector later, so the addresses of its elements stay fixed, which the pointers from
  // FindKind and FindProp rely on.
  static const std::vector<KindSpec> kinds = BuildKinds();
  return kinds;
}

}  // namespace

// Scans the table from the front, so "label" and "LABEL" both lead to the Label entry. The result
// points into the shared table: the caller does not own it and may keep it.
const KindSpec* FindKind(std::string_view name) {
  for (const KindSpec& kind : Kinds()) {
    if (SameText(kind.name, name)) return &kind;
  }
  return nullptr;
}

// The result points into kind.props and lives as long as that KindSpec. A copied KindSpec has its
// own property list, with other addresses.
const PropertySchema* FindProp(const KindSpec& kind, std::string_view name) {
  for (const PropertySchema& prop : kind.props) {
    if (SameText(prop.name, name)) return &prop;
  }
  return nullptr;
}

// Computes the index by pointer subtraction, so prop must be an element of this very kind's list,
// as FindProp returns it; a copy or a property of another kind makes the subtraction undefined.
// For Report, ArchiveFileName gives 0, Tag 1 and Units 2.
size_t PropOrder(const KindSpec& kind, const PropertySchema& prop) {
  return static_cast<size_t>(&prop - kind.props.data());
}

}  // namespace report
