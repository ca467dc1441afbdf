#include "platform/report/template_schema.h"

#include "foundation/values/text_basics.h"

namespace report {

namespace {

using P = PropSpec;
using T = PropType;

std::vector<PropSpec> Join(std::initializer_list<std::vector<PropSpec>> parts) {
  std::vector<PropSpec> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::vector<PropSpec>& FontProps() {
  static const std::vector<PropSpec> props = {
      P{"Font.Name", T::String, "Arial", {}},
      P{"Font.Size", T::Number, "10", {}},
      P{"Font.Style", T::Idents, "[]", {"Bold", "Italic", "Underline", "StrikeOut"}},
      P{"Font.Color", T::Ident, "clBlack", {}},
  };
  return props;
}

// Every component starts with these and ends with ComponentTail().
std::vector<PropSpec> ComponentHead(std::vector<PropSpec> beforeBounds = {}) {
  return Join({{P{"UserName", T::String, "", {}}}, beforeBounds,
               {P{"Bounds", T::Lengths, "[0, 0, 0, 0]", {}}, P{"DataPipeline", T::Ident, "", {}}}});
}

std::vector<PropSpec> ComponentTail() {
  return Join({{P{"Alignment", T::Choice, "Left", {"Left", "Right", "Center"}}},
               FontProps(),
               {P{"Visible", T::Boolean, "True", {}}, P{"PrintWhen", T::Expression, "", {}},
                P{"ShiftRelativeTo", T::Ref, "", {}}, P{"DrillDown", T::Ref, "", {}}, P{"Save", T::Boolean, "False", {}},
                P{"SaveOrder", T::Number, "0", {}}, P{"SaveLength", T::Number, "0", {}}}});
}

std::vector<PropSpec> Component(std::vector<PropSpec> own, std::vector<PropSpec> beforeBounds = {}) {
  return Join({ComponentHead(std::move(beforeBounds)), own, ComponentTail()});
}

std::vector<PropSpec> Band(std::vector<PropSpec> own = {}) {
  return Join({{P{"Group", T::Ref, "", {}}, P{"Height", T::Length, "0", {}}, P{"Visible", T::Boolean, "True", {}},
                P{"PrintWhen", T::Expression, "", {}}, P{"NewPage", T::Boolean, "False", {}},
                P{"KeepTogether", T::Boolean, "False", {}}, P{"Stretch", T::Boolean, "False", {}},
                P{"PrintOnFirstPage", T::Boolean, "True", {}}, P{"PrintOnLastPage", T::Boolean, "True", {}}},
               own});
}

std::vector<KindSpec> BuildKinds() {
  std::vector<PropSpec> textSwitches = {
      P{"UpperCase", T::Boolean, "False", {}},          P{"LowerCase", T::Boolean, "False", {}},
      P{"SwitchtoUnderscore", T::Boolean, "False", {}}, P{"SwitchNAtoBlank", T::Boolean, "False", {}},
      P{"SwitchDateOld", T::Boolean, "False", {}},      P{"SwitchDateDao", T::Boolean, "False", {}}};
  return {
      {"Report", KindClass::Report,
       Join({{P{"ArchiveFileName", T::String, "", {}}, P{"Tag", T::Number, "0", {}},
              P{"Units", T::Choice, "Inches", {"Inches", "Millimeters"}}, P{"DataPipeline", T::Ident, "", {}},
              P{"PaperName", T::String, "Letter", {}}, P{"PaperWidth", T::Length, "", {}},
              P{"PaperHeight", T::Length, "", {}}, P{"Orientation", T::Choice, "Portrait", {"Portrait", "Landscape"}},
              P{"Margins", T::Lengths, "[0, 0, 0, 0]", {}}, P{"Columns", T::Number, "1", {}},
              P{"ColumnWidth", T::Length, "0", {}}, P{"ColumnSpacing", T::Length, "0", {}},
              P{"StartingLabel", T::Number, "1", {}}, P{"Copies", T::Number, "1", {}}},
             FontProps(),
             {P{"PassSetting", T::Choice, "OnePass", {"OnePass", "TwoPass"}},
              P{"TextFileType", T::Choice, "Comma", {"Comma", "Tab", "FixedLength", "Custom"}},
              P{"TextFileDelimiter", T::String, ",", {}}, P{"LineEnding", T::Choice, "CRLF", {"CRLF", "LF"}},
              P{"PrinterName", T::String, "", {}}, P{"BinName", T::String, "", {}}}}),
       0},
      {"Label", KindClass::Component,
       Component({P{"AutoSize", T::Boolean, "False", {}}, P{"WordWrap", T::Boolean, "False", {}}},
                 {P{"Caption", T::String, "", {}}}),
       1},
      {"Group", KindClass::Leaf,
       {P{"DataPipeline", T::Ident, "", {}}, P{"DataField", T::String, "", {}}, P{"NewPage", T::Boolean, "False", {}},
        P{"ResetPageNumber", T::Boolean, "False", {}}, P{"KeepTogether", T::Boolean, "False", {}},
        P{"ReprintHeader", T::Boolean, "False", {}}},
       2},
      {"TitleBand", KindClass::Band, Band(), 3},
      {"HeaderBand", KindClass::Band, Band(), 4},
      {"GroupHeaderBand", KindClass::Band, Band(), 5},
      {"DetailBand", KindClass::Band,
       Band({P{"BottomOffset", T::Length, "0", {}},
             P{"ColumnTraversal", T::Choice, "TopToBottom", {"TopToBottom", "LeftToRight"}},
             P{"BandsPerRecord", T::Number, "1", {}}}),
       6},
      {"GroupFooterBand", KindClass::Band, Band(), 7},
      {"SummaryBand", KindClass::Band, Band(), 8},
      {"FooterBand", KindClass::Band, Band(), 9},
      {"FieldRef", KindClass::Leaf, {P{"DataPipeline", T::Ident, "", {}}, P{"DataField", T::String, "", {}}}, 10},
      {"Script", KindClass::Leaf, {P{"Target", T::Target, "", {}}, P{"Text", T::Code, "", {}}}, 11},
      {"Field", KindClass::Component,
       Component(Join({{P{"DataField", T::String, "", {}}, P{"DisplayFormat", T::String, "", {}},
                        P{"BlankWhenZero", T::Boolean, "False", {}}},
                       textSwitches,
                       {P{"Tag", T::Number, "0", {}}}})),
       1},
      {"Calc", KindClass::Component,
       Component({P{"CalcType", T::Choice, "Sum", {"Sum", "Count", "Min", "Max", "Average"}},
                  P{"DataField", T::String, "", {}}, P{"Expression", T::Expression, "", {}},
                  P{"ResetGroup", T::Ref, "", {}}, P{"ResetOnPage", T::Boolean, "False", {}},
                  P{"LookAhead", T::Boolean, "False", {}}, P{"SkipInvisibleDetailLines", T::Boolean, "True", {}},
                  P{"DisplayFormat", T::String, "", {}}}),
       1},
      {"CheckBox", KindClass::Component, Component({P{"DataField", T::String, "", {}}}), 1},
      {"Expression", KindClass::Component,
       Component({P{"Expression", T::Expression, "", {}}, P{"DisplayFormat", T::String, "", {}}}), 1},
      {"SystemVariable", KindClass::Component,
       Component({P{"VarType",
                    T::Choice,
                    "vtPageNo",
                    {"vtPageNo", "vtPageCount", "vtPageSet", "vtPageSetDesc", "vtDate", "vtPrintDateTime"}},
                  P{"DisplayFormat", T::String, "", {}}}),
       1},
      {"Memo", KindClass::Component,
       Component({P{"Lines", T::Memo, "", {}}, P{"FileName", T::String, "", {}}, P{"DataField", T::String, "", {}},
                  P{"Stretch", T::Boolean, "False", {}}, P{"WordWrap", T::Boolean, "True", {}}}),
       1},
      {"RichText", KindClass::Component,
       Component({P{"Lines", T::Memo, "", {}}, P{"FileName", T::String, "", {}}, P{"DataField", T::String, "", {}},
                  P{"Stretch", T::Boolean, "False", {}}, P{"WordWrap", T::Boolean, "True", {}}}),
       1},
      {"Line", KindClass::Component,
       Component({P{"Position", T::Choice, "Top", {"Top", "Bottom", "Left", "Right"}},
                  P{"Weight", T::Number, "0.75", {}}, P{"Pen.Color", T::Ident, "clBlack", {}},
                  P{"Pen.Style", T::Ident, "psSolid", {}}}),
       1},
      {"Shape", KindClass::Component,
       Component({P{"Shape", T::Choice, "Rectangle", {"Rectangle", "RoundRect", "Ellipse", "Square", "Circle"}},
                  P{"Weight", T::Number, "0.75", {}}, P{"Pen.Color", T::Ident, "clBlack", {}},
                  P{"Pen.Style", T::Ident, "psSolid", {}}, P{"Brush.Color", T::Ident, "clWhite", {}}}),
       1},
      {"Image", KindClass::Component,
       Component({P{"Picture", T::String, "", {}}, P{"DataField", T::String, "", {}},
                  P{"Runtime", T::Boolean, "False", {}}, P{"Stretch", T::Boolean, "False", {}}}),
       1},
      {"Barcode", KindClass::Component,
       Component({P{"BarcodeType", T::Ident, "", {}}, P{"DataField", T::String, "", {}},
                  P{"Data", T::String, "", {}}}),
       1},
      {"Region", KindClass::Component, Component({P{"Stretch", T::Boolean, "False", {}}}), 1},
      {"SubReport", KindClass::Component,
       Component({P{"SubReportType", T::Choice, "Child", {"Child", "Section"}}, P{"NewPage", T::Boolean, "False", {}},
                  P{"Stretch", T::Boolean, "False", {}}}),
       1},
  };
}

const std::vector<KindSpec>& Kinds() {
  static const std::vector<KindSpec> kinds = BuildKinds();
  return kinds;
}

}  // namespace

const KindSpec* FindKind(std::string_view name) {
  for (const KindSpec& kind : Kinds()) {
    if (SameText(kind.name, name)) return &kind;
  }
  return nullptr;
}

const PropSpec* FindProp(const KindSpec& kind, std::string_view name) {
  for (const PropSpec& prop : kind.props) {
    if (SameText(prop.name, name)) return &prop;
  }
  return nullptr;
}

size_t PropOrder(const KindSpec& kind, const PropSpec& prop) {
  return static_cast<size_t>(&prop - kind.props.data());
}

}  // namespace report
