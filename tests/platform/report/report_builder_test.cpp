/*
 * Lays out a complete report through the model's own calls and checks that the result obeys the
 * rules for templates kept as text. The builder adds each object to its parent and sets its
 * properties through the model, which it returns as the owner of the tree. It goes on using the
 * references and pointers it got from earlier adds, so it relies on them staying valid as the tree
 * grows. The tests then compare saved text with reloaded text, and two small models cover a
 * difficult heredoc and broken names.
 */
#include <gtest/gtest.h>

#include "platform/report/report_model.h"

namespace {

using report::Length;

// Rounds to a ten-thousandth of an inch, then scales by 254, so one inch is 2,540,000 raw units
// and In(0.35) is 3500 * 254 = 889,000. Adding 0.5 before the cast rounds correctly only for zero
// and positive sizes.
Length In(double inches) {
  return Length::FromRaw(static_cast<int64_t>(inches * 10000 + 0.5) * 254);
}

// The user rights report is laid out in code rather than kept as a file.
std::unique_ptr<report::ReportModel> BuildUserRightsReport() {
  auto m = report::ReportModel::create("UserRightsReport", "User Names and Permissions Report");
  report::TemplateObject& r = m->root();
  m->setIdent(r, "DataPipeline", "ppUsers");
  m->setLengths(r, "Margins", {In(0.5), In(0.5), In(0.5), In(0.5)});
  auto label = [&](report::TemplateObject& band, const std::string& name, const std::string& caption, double left,
                   double top) {
    report::TemplateObject& l = m->add(band, name, "Label");
    m->setText(l, "Caption", caption);
    m->setLengths(l, "Bounds", {In(left), In(top), In(2.5), In(0.2)});
    return &l;
  };
  // The kind decides the shape: a Memo is 5 inches wide and may stretch, anything else is 1.5
  // inches wide. The top is fixed at 0, so a field placed lower in its band needs its Bounds set
  // again afterwards.
  auto field = [&](report::TemplateObject& band, const std::string& name, const std::string& column, double left,
                   std::string_view kind = "Field") {
    report::TemplateObject& f = m->add(band, name, kind);
    m->setLengths(f, "Bounds", {In(left), In(0), In(kind == "Memo" ? 5 : 1.5), In(0.2)});
    m->setText(f, "DataField", column);
    if (kind == "Memo") m->setFlag(f, "Stretch", true);
    return &f;
  };
  report::TemplateObject& head = m->add(r, "PageHead", "HeaderBand");
  m->setLength(head, "Height", In(1.1));
  label(head, "Title", "User Names and Permissions Report", 0, 0);
  // Left empty because the HeadCode script fills in this caption before the page head prints.
  label(head, "SuiteTitle", "", 0, 0.25);
  label(head, "Section", "User Rights Section", 0, 0.5);
  label(head, "UserCodeHead", "User Code", 0, 0.85);
  label(head, "LastNameHead", "Last Name", 1.5, 0.85);
  label(head, "FirstNameHead", "First Name", 3, 0.85);
  report::TemplateObject& detail = m->add(r, "Detail", "DetailBand");
  m->setLength(detail, "Height", In(0.7));
  field(detail, "UserCode", "User_Code", 0);
  field(detail, "LastName", "Last_Name", 1.5);
  field(detail, "FirstName", "First_Name", 3);
  report::TemplateObject* groups = field(detail, "UserGroups", "UserGroups", 0.5, "Memo");
  // Replaces the Bounds that the helper set, moving the memo below the name line and widening it
  // to 6 inches.
  m->setLengths(*groups, "Bounds", {In(0.5), In(0.25), In(6), In(0.2)});
  report::TemplateObject& details = m->add(detail, "DetailsSub", "SubReport");
  m->setIdent(details, "DataPipeline", "ppDetails");
  m->setLengths(details, "Bounds", {In(0.5), In(0.5), In(6), In(0.2)});
  // Refers by name to the memo added just above, so the two names must change together.
  m->setIdent(details, "ShiftRelativeTo", "UserGroups");
  report::TemplateObject& detailRows = m->add(details, "DetailRows", "DetailBand");
  m->setLength(detailRows, "Height", In(0.2));
  field(detailRows, "DetailVal", "DetailVal", 0);
  field(detailRows, "AppCode", "AppCode", 0.8);
  field(detailRows, "UserRights", "UserRights", 1.6, "Memo");
  report::TemplateObject& summary = m->add(r, "Summary", "SummaryBand");
  m->setLength(summary, "Height", In(0.3));
  report::TemplateObject& groupsSub = m->add(summary, "GroupsSub", "SubReport");
  m->setIdent(groupsSub, "DataPipeline", "ppGroupRights");
  m->setLengths(groupsSub, "Bounds", {In(0), In(0), In(7.5), In(0.3)});
  report::TemplateObject& groupTitle = m->add(groupsSub, "GroupTitle", "TitleBand");
  m->setLength(groupTitle, "Height", In(0.6));
  label(groupTitle, "GroupSection", "Group Rights Section", 0, 0);
  label(groupTitle, "GroupCodeHead", "Group Code", 0, 0.35);
  label(groupTitle, "RightsHead", "Right Name(s)", 1.5, 0.35);
  report::TemplateObject& groupRows = m->add(groupsSub, "GroupRows", "DetailBand");
  m->setLength(groupRows, "Height", In(0.2));
  field(groupRows, "GroupCode", "Group_Code", 0);
  field(groupRows, "RightsList", "RightsList", 1.5, "Memo");
  report::TemplateObject& foot = m->add(r, "PageFoot", "FooterBand");
  m->setLength(foot, "Height", In(0.3));
  report::TemplateObject& page = m->add(foot, "PageNumber", "SystemVariable");
  m->setIdent(page, "VarType", "vtPageSetDesc");
  report::TemplateObject& printed = m->add(foot, "Printed", "SystemVariable");
  m->setIdent(printed, "VarType", "vtPrintDateTime");
  // These are the three columns the script below reads as Filter.Suite, Filter.ShowDetails and
  // Filter.ShowGroupBreakdown; a column added to one place belongs in the other too.
  for (const char* column : {"Suite", "ShowDetails", "ShowGroupBreakdown"}) {
    report::TemplateObject& ref = m->add(r, std::string("Filter") + column, "FieldRef");
    m->setIdent(ref, "DataPipeline", "ppFilter");
    m->setText(ref, "DataField", column);
  }
  report::TemplateObject& script = m->add(r, "HeadCode", "Script");
  // Tied to the page head, the script sets the visibility of both subreports before the detail and
  // summary bands that hold them are reached.
  m->setIdent(script, "Target", "PageHead.BeforePrint");
  m->setCode(script, "Text",
             "      SuiteTitle.Caption := \"Mavrel \" + Filter.Suite + \" Software\";\n"
             "      DetailsSub.Visible := Filter.ShowDetails;\n"
             "      GroupsSub.Visible := Filter.ShowGroupBreakdown");
  return m;
}

TEST(ReportBuilder, TheUserRightsReportBuiltInCodeFollowsTheFileRules) {
  auto rights = BuildUserRightsReport();
  EXPECT_EQ(rights->check(), std::vector<std::string>{});
  std::string text = rights->toText();
  // Compares text with text, so anything the reader drops or the writer reorders on the way shows
  // up as a difference.
  EXPECT_EQ(report::ReportModel::loadText(text)->toText(), text);
  EXPECT_NE(text.find("\n  ArchiveFileName = 'User Names and Permissions Report'\n  Tag = 0\n"), std::string::npos);
  EXPECT_TRUE(rights->needsTwoPasses());
  EXPECT_FALSE(rights->hasSavedFields());
  // This pipeline is named only on a subreport inside the summary band, so the search has to go
  // below the root.
  EXPECT_TRUE(rights->usesPipeline("ppGroupRights"));
  // The script comes after every band, whatever order it was added in.
  EXPECT_LT(text.find("object PageFoot: FooterBand"), text.find("object HeadCode: Script"));
  EXPECT_LT(text.find("object Summary: SummaryBand"), text.find("object PageFoot: FooterBand"));
}

// The memo has a line that would end an ordinary END_CODE heredoc, even though it is indented. The
// writer has to pick a longer marker, END_CODE_, and the reader has to give back the same three
// lines with the indent kept.
TEST(ReportBuilder, TextHoldingTheHeredocTerminatorSurvivesSaving) {
  auto model = report::ReportModel::create("R", "R");
  report::TemplateObject& detail = model->add(model->root(), "Detail", "DetailBand");
  report::TemplateObject& memo = model->add(detail, "Note", "Memo");
  memo.set("Lines", report::PropValue::Heredoc("first\n  END_CODE\nlast"));
  std::string text = model->toText();
  EXPECT_NE(text.find("Lines = <<END_CODE_\n"), std::string::npos);
  auto loaded = report::ReportModel::loadText(text);
  EXPECT_EQ(loaded->find("Note")->find("Lines")->value.text, "first\n  END_CODE\nlast");
  EXPECT_EQ(loaded->toText(), text);
}

TEST(ReportBuilder, BrokenRulesAreFoundByCheck) {
  auto model = report::ReportModel::create("R", "R");
  report::TemplateObject& detail = model->add(model->root(), "Detail", "DetailBand");
  report::TemplateObject& f = model->add(detail, "F", "Field");
  // Setting the name of an object that does not exist is accepted here; only check() looks it up
  // and throws.
  model->setIdent(f, "DrillDown", "Nowhere");
  EXPECT_THROW(model->check(), report::TemplateError);
  // Object names are compared without regard to case, so "f" collides with the existing "F" even
  // though the kinds differ.
  EXPECT_THROW(model->add(detail, "f", "Label"), std::invalid_argument);
}

}  // namespace
