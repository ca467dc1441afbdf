// QV as a desktop user who is neither root nor in the engine's group: the
// new user's walk (the wizard makes a database, the user logs in) and the
// clerk's payment at the pay list, each run as such a user with a home and
// temp folder of its own and no lock folder given.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <string>

#include "ground/dbtesting/temp_folder.h"
#include "support/schema/tax_schema.h"

#ifndef PROGRAM_TESTS
#define PROGRAM_TESTS ""
#endif

namespace {

constexpr uid_t NobodyId = 65534;

class NormalUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FSetpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (geteuid() == 0 && FSetpriv.isEmpty()) GTEST_SKIP() << "setpriv is needed to run as another user";
    for (const char* folder : {"home", "tmp", "screenshots", "templates"}) {
      const std::string path = FRoot.File(folder);
      std::filesystem::create_directory(path);
      if (geteuid() == 0 && chown(path.c_str(), NobodyId, NobodyId) != 0) GTEST_SKIP() << "cannot give " << path;
    }
    // The tax schema's template, handed over so that the user's test program
    // copies it rather than running every script again.
    const std::string tax = TaxSchemaTemplate().ShareWith(FRoot.File("templates"), ChildId());
    if (geteuid() == 0 && chown(tax.c_str(), NobodyId, NobodyId) != 0) GTEST_SKIP() << "cannot give " << tax;
    chmod(FRoot.Path().c_str(), 0755);
    if (Run(QStringLiteral("/usr/bin/test"), {"-x", QCoreApplication::applicationFilePath(), "-a", "-r",
                                              QStringLiteral(TAX_SOURCE_DIR "/README.md")}) != 0)
      GTEST_SKIP() << "the test programs and sources cannot be reached by an unprivileged user";
  }

  static uid_t ChildId() { return geteuid() == 0 ? NobodyId : getuid(); }

  // Runs the program as "nobody" when this is root, else as this user; the
  // environment holds only a home, a temp folder, the test templates' folder
  // and the offscreen screen.
  int Run(const QString& program, const QStringList& arguments) {
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/local/bin:/usr/bin:/bin");
    environment.insert("HOME", QString::fromStdString(FRoot.File("home")));
    environment.insert("TMPDIR", QString::fromStdString(FRoot.File("tmp")));
    environment.insert("TAX_SCREENSHOT_DIR", QString::fromStdString(FRoot.File("screenshots")));
    environment.insert("TAX_TEST_TEMPLATES", QString::fromStdString(FRoot.File("templates")));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LANG", "C.UTF-8");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (geteuid() == 0)
      process.start(FSetpriv, QStringList{QStringLiteral("--reuid=%1").arg(NobodyId),
                                          QStringLiteral("--regid=%1").arg(NobodyId), "--clear-groups", program} +
                                  arguments);
    else
      process.start(program, arguments);
    if (!process.waitForFinished(540000)) {
      process.kill();
      process.waitForFinished();
      Output = "timed out\n";
      return -1;
    }
    Output = process.readAll().toStdString();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }

  std::string Output;

 private:
  db::testing::TempFolder FRoot;
  QString FSetpriv;
};

TEST_F(NormalUserTest, CreatesADatabaseWithTheWizardLogsInAndTakesAPayment) {
  struct Step {
    const char* what;
    QString program;
    const char* filter;
  };
  const Step steps[] = {
      {"the wizard and the log-in", QCoreApplication::applicationFilePath(),
       "NewUserWalkTest.QVStartsCreatesTAX2025WithItsFirstUserAndThatUserLogsIn"},
      {"a payment at the pay list", QStringLiteral(PROGRAM_TESTS),
       "QVPayListEndToEndTest.AClerkTypesAParcelTakesCashPostsAndSeesTheReceiptNumber"},
  };
  for (const Step& step : steps) {
    if (step.program.isEmpty()) GTEST_SKIP() << "the program's tests are not built";
    const int result = Run(step.program, {QStringLiteral("--gtest_filter=") + step.filter});
    EXPECT_EQ(result, 0) << step.what << ":\n" << Output;
    EXPECT_EQ(Output.find("[  SKIPPED ]"), std::string::npos) << step.what << ":\n" << Output;
    EXPECT_NE(Output.find("[  PASSED  ] 1 test"), std::string::npos) << step.what << ":\n" << Output;
  }
}

}  // namespace
