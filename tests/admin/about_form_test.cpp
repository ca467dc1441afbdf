/*
 * Tests the About box through the labels it fills from the program's version values and the links
 * it opens. The fixture sets an application name and the version values before each test, and the
 * tests read Links from the base fixture to see what was opened.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "admin/about_form.h"
#include "support_tools_fixture.h"

namespace {

class AboutFormTest : public SupportToolsTest {
 protected:
  void SetUp() override {
    SupportToolsTest::SetUp();
    // The application name belongs to the whole process, so it is kept here and put back in
    // TearDown.
    FPreviousName = QApplication::applicationName();
    QApplication::setApplicationName("QV");
    SetProgramVersion("1.0.14.200", {{"ProductName", "QV Property Tax Collection"},
                                     {"CompanyName", "Mavrel Software"},
                                     {"CompanyAddress", "100 Main Street"},
                                     {"CompanyCityStateZip", "Lansing, MI 48933"},
                                     {"CompanyPhone", "(517) 555-0100"},
                                     {"CompanyFax", "(517) 555-0101"},
                                     {"CompanyMailto", "support@mavrel.invalid"},
                                     {"CompanyWebsite", "https://mavrel.invalid/"}});
  }
  void TearDown() override {
    QApplication::setApplicationName(FPreviousName);
    SupportToolsTest::TearDown();
  }

 private:
  QString FPreviousName;
};

TEST_F(AboutFormTest, TheBoxShowsTheProgramsVersionValuesAndBuild) {
  TQorAboutForm form;
  EXPECT_EQ(form.windowTitle(), "About QV");
  EXPECT_EQ(form.AppProductNameLabel->text(), "QV Property Tax Collection");
  EXPECT_EQ(form.AppBuildLabel->text(), "Build 1.0.14.200");
  EXPECT_EQ(form.CompanyCityStateZipLabel->text(), "Lansing, MI 48933");
  EXPECT_EQ(form.CompanyPhoneLabel->text(), "(517) 555-0100");
  EXPECT_FALSE(form.AppLegalCopyrightLabel->text().isEmpty());
  form.show();
  SaveScreenshot(&form, "about_form");

  // Links must hold both targets in the order of the clicks, the mail address in the form
  // MailToLink gives it.
  QTest::mouseClick(form.CompanyMailtoLabel, Qt::LeftButton);
  QTest::mouseClick(form.CompanyWebSiteLabel, Qt::LeftButton);
  EXPECT_EQ(Links, (std::vector<std::string>{MailToLink("support@mavrel.invalid", "", "", "", ""),
                                             "https://mavrel.invalid/"}));
}

TEST_F(AboutFormTest, OnlyAPlainAddressOrWebAddressIsOpened) {
  // Extra mail fields after ? or &, a second address after a comma, free text and an empty string
  // all have to be refused.
  const std::pair<const char*, bool> addresses[] = {{"support@mavrel.invalid", true},
                                                    {"first.last+tax@mail.example.test", true},
                                                    {"support@mavrel.invalid?cc=x@y.z", false},
                                                    {"a@b.c,d@e.f", false},
                                                    {"support@mavrel.invalid&body=x", false},
                                                    {"not an address", false},
                                                    {"", false}};
  for (const auto& [address, plain] : addresses) EXPECT_EQ(IsSingleMailAddress(address), plain) << address;
  TQorAboutForm form;
  // The texts are replaced after the form has filled them, so the handlers must judge what the
  // label holds at the moment of the click.
  form.CompanyMailtoLabel->setText("support@mavrel.invalid?bcc=all@example.test");
  form.CompanyWebSiteLabel->setText("file:///etc/passwd");
  form.CompanyMailtoLabelClick();
  form.CompanyWebSiteLabelClick();
  EXPECT_TRUE(Links.empty());
}

}  // namespace
