/*
 * Runs the report script language from source text to its effect. Text is parsed, bound against
 * pipelines, host components and registered functions, and then evaluated or executed with a call
 * context. The Language fixture supplies small tables, a few test functions and a FakeHost that
 * keeps what scripts set. Wrong names, argument counts and types are refused while binding, before
 * anything runs; a division by zero appears only during the run. State that must outlast one
 * binding, such as an answered question, lives in the run state of the context.
 */
#include <gtest/gtest.h>

#include <map>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/values/null_values.h"
#include "platform/report/builtin_functions.h"
#include "platform/report/display_format.h"
#include "platform/report/expr_eval.h"
#include "platform/report/expr_parser.h"
#include "platform/report/pipeline.h"
#include "platform/report/script_host.h"
#include "platform/report/template_code.h"

#include <fstream>
#include <sstream>

namespace {

using report::ColumnType;
using report::Value;
using report::ValueType;

// Components of a band as a script sees them, with a log of what it set.
class FakeHost : public report::ScriptHost {
 public:
  // type and writable answer the questions about a property, and value is what a script reads or
  // replaces.
  struct Prop {
    ValueType type;
    bool writable;
    Value value;
  };
  // The keys are in upper case because Find converts the names it is given; a key with a small
  // letter would not be found. FONT.BOLD is a single key with a dot in it. CLASH shares its name
  // with a pipeline added in SetUp.
  std::map<std::string, std::map<std::string, Prop>> objects = {
      {"TOTAL", {{"VALUE", {ValueType::Money, false, Value::Money(Currency::Parse("100"))}}}},
      {"CHECKINFO",
       {{"CAPTION", {ValueType::Text, true, Value::Text("")}},
        {"VISIBLE", {ValueType::Boolean, true, Value::Boolean(true)}},
        {"FONT.BOLD", {ValueType::Boolean, true, Value::Boolean(false)}}}},
      {"CLASH", {{"VALUE", {ValueType::Integer, false, Value::Integer(1)}}}},
      {"REPORT", {{"PAGENO", {ValueType::Integer, false, Value::Integer(3)}}}},
  };
  // Amount shows $0.00, the text HideZeroFields searches for; Owner is a field it must pass over.
  std::vector<report::ComponentInfo> band = {{"Field", "Amount", "Amount", "$0.00", "$0.00", true},
                                             {"Field", "Owner", "Owner", "", "Smith", true}};
  int64_t startingLabel = 0, bandsPerRecord = 0;
  std::string traversal;

  static std::string Key(std::string_view s) { return UpperKey(s); }
  static std::string UpperKey(std::string_view s) {
    std::string out(s);
    // The cast matters for bytes such as 0xE9: where char is signed they are negative, and toupper
    // is undefined for such values.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
  }
  // Gives a pointer into the maps, so a caller can change the value in place, or null if either
  // the object or the property is unknown.
  Prop* Find(std::string_view object, std::string_view property) {
    auto o = objects.find(Key(object));
    if (o == objects.end()) return nullptr;
    auto p = o->second.find(Key(property));
    return p == o->second.end() ? nullptr : &p->second;
  }

  bool hasComponent(std::string_view name) const override {
    // REPORT sits in the same map so that Report.PageNo resolves, but it is not counted as a
    // component.
    return Key(name) != "REPORT" && objects.count(Key(name)) > 0;
  }
  std::optional<ValueType> propertyType(std::string_view object, std::string_view property) const override {
    // Find is not const because it hands out a writable pointer; here the pointer is only read.
    auto* p = const_cast<FakeHost*>(this)->Find(object, property);
    return p ? std::optional(p->type) : std::nullopt;
  }
  bool isPropertyWritable(std::string_view object, std::string_view property) const override {
    auto* p = const_cast<FakeHost*>(this)->Find(object, property);
    return p && p->writable;
  }
  Value getProperty(std::string_view object, std::string_view property) override {
    // The result of Find is used without a test, so the object and property must exist. Scripts
    // meet this through binding, which refuses unknown properties; a test function that calls the
    // host directly has to name an existing pair.
    return Find(object, property)->value;
  }
  void setProperty(std::string_view object, std::string_view property, const Value& value) override {
    Find(object, property)->value = value;
  }
  // The band name is ignored: whatever band is asked for, the same two fields come back.
  std::vector<report::ComponentInfo> bandComponents(std::string_view) override { return band; }
  void setStartingLabel(int64_t label) override { startingLabel = label; }
  void setColumnTraversal(std::string_view t) override { traversal = std::string(t); }
  void setBandsPerRecord(int64_t count) override { bandsPerRecord = count; }
};

class Language : public ::testing::Test {
 protected:
  void SetUp() override {
    // The column names are what scripts write after the pipeline name, and the column types decide
    // which operators binding accepts.
    parcels.defineColumns({{"Amount", ColumnType::Currency, 0},
                           {"Nothing", ColumnType::Currency, 0},
                           {"Rate", ColumnType::Float, 0},
                           {"Paid", ColumnType::Date, 0},
                           {"TaxReceiptID", ColumnType::Integer, 0},
                           {"Zero", ColumnType::Integer, 0},
                           {"Name", ColumnType::String, 20},
                           {"PayDtlAmount", ColumnType::Currency, 0},
                           {"AmountTendered", ColumnType::Currency, 0}});
    // Nothing and PayDtlAmount receive no value here and stay Null, which the Null cases and the
    // PrintWhen test depend on. The name holds single-byte accented letters, so Upper must handle
    // more than ASCII.
    parcels.append()
        .set("Amount", Value::Money(Currency::Parse("12.5")))
        .set("Rate", Value::Float(0.5))
        .set("Paid", Value::Date(EncodeDate(2024, 3, 5)))
        .set("TaxReceiptID", Value::Integer(7))
        .set("Zero", Value::Integer(0))
        .set("Name", Value::Text("\xE9t\xE9"))
        .set("AmountTendered", Value::Money(Currency::Parse("120")))
        .post();
    history.defineColumns({{"LastName", ColumnType::String, 20}});
    history.append().set(0, Value::Text("Jones")).post();
    // The column name itself contains a dot, so scripts have to put it in square brackets.
    options.defineColumns({{"SYS.DEFAULT_COUNTY_NAME", ColumnType::String, 40}});
    options.append().set(0, Value::Text("Kent")).post();
    pipelines.add("ppDBParcels", "Parcels", &parcels);
    pipelines.add("ppDBNameHistory", "Name History", &history);
    pipelines.add("ppDBSysOptions", "SysOptions", &options);
    // The history table is added a second time only to give a pipeline the same name as the CLASH
    // component.
    pipelines.add("ppDBClash", "Clash", &history);
    // Expressions read the current row, so each table is placed on its first one before any test
    // runs.
    for (report::Table* t : {&parcels, &history, &options}) t->first();
    report::AddBuiltinFunctions(functions);
    functions.add("Counted", "Test", "function Counted(V: Integer): Integer",
                  [this](report::CallArgs& a, report::CallContext&) {
                    // The count shows whether an argument or branch was really evaluated, which
                    // the result alone would not tell.
                    ++counted;
                    return a[0];
                  });
    functions.add("GetReceiptCheckNbr", "Test",
                  "procedure GetReceiptCheckNbr(TaxReceiptID: Integer; var CheckNbr: Text; var CheckAmount: Money)",
                  [](report::CallArgs& a, report::CallContext&) {
                    // Only receipt 7 has a check. For another number both var parameters are left
                    // unset, and a script sees them as Null.
                    if (a[0] == Value::Integer(7)) {
                      a.setVar(1, Value::Text("1234"));
                      a.setVar(2, Value::Money(Currency::Parse("12.5")));
                    }
                    return Value();
                  });
    functions.add("DelinquentBillTotals", "Test",
                  "function DelinquentBillTotals(ParcelNbr: Text; var Total1: Money; var Total2: Money): Boolean",
                  [](report::CallArgs& a, report::CallContext&) {
                    // A var argument the caller leaves out arrives as Null. A given Total1 is
                    // doubled, so 5 becomes 10; an omitted Total2 becomes 3.
                    a.setVar(1, Value::Money(a[1].IsNull() ? Currency() : a[1].AsMoney() * 2));
                    a.setVar(2, a[2].IsNull() ? Value::Money(Currency::FromUnits(3)) : a[2]);
                    return Value::Boolean(true);
                  });
    functions.add("AskNotation", "Test", "function AskNotation: Text", [](report::CallArgs&, report::CallContext& c) {
      // The lambda, and with it the input box, runs only if the run state does not yet hold an
      // answer under this key.
      return c.runState->remembered("notation", [&] {
        return Value::Text(c.dialogs->ShowInputBox({"Report Notation", "Enter a notation.", {mbOK}, false}).Text);
      });
    });
    functions.add("HideZeroFields", "Test", "procedure HideZeroFields(B: Band)",
                  [](report::CallArgs& a, report::CallContext& c) {
                    for (const report::ComponentInfo& info : c.host->bandComponents(a[0].AsText())) {
                      // The comparison is with the text as displayed, not with the amount behind
                      // it.
                      if (info.kind == "Field" && info.text == "$0.00")
                        c.host->setProperty("CheckInfo", "Visible", Value::Boolean(false));
                    }
                    return Value();
                  });
    functions.add("FullSheet", "Test", "procedure FullSheet(R: Report; Start: Integer)",
                  [](report::CallArgs& a, report::CallContext& c) {
                    // Three separate host calls, each kept in its own FakeHost member, so a mix-up
                    // between them would be seen.
                    c.host->setColumnTraversal("TopToBottom");
                    c.host->setStartingLabel(a[1].AsInteger());
                    c.host->setBandsPerRecord(30);
                    return Value();
                  });
    // The context holds the addresses of fixture members, so a test that changes host or runState
    // changes what scripts see.
    context.host = &host;
    context.runState = &runState;
    context.dialogs = &dialogs;
    // A fixed clock makes Today and Year(Today) predictable. It has a time of day on purpose, as
    // Today must return the date alone.
    context.printDate = EncodeDateTime(2026, 12, 13, 9, 30, 0, 0);
  }

  report::BindScope Scope() { return {&pipelines, &host, &functions}; }

  // Parses and binds anew on each call, so no case depends on an earlier one. The second argument
  // of BoundCode is the place named in error messages.
  Value Eval(const std::string& text) {
    report::BoundCode code(report::ParseExpression(text), "Detail.PrintWhen", Scope());
    return code.evaluate(context);
  }

  // Stops after binding and evaluates nothing. Problem() gives the message without place, line and
  // column, which keeps the table of expected texts short.
  std::string BindError(const std::string& text) {
    try {
      report::BoundCode code(report::ParseExpression(text), "Detail.PrintWhen", Scope());
    } catch (const report::ScriptError& e) {
      return e.Problem();
    }
    return "(bound)";
  }

  // Binds the code again on each call, as a fresh start of the same script would; what should
  // survive between calls must be in the context or the host.
  void Run(const std::string& code, int pass = 1) {
    context.pass = pass;
    report::BoundCode bound(report::ParseStatements(code), "ReceiptFoot.BeforePrint", Scope());
    bound.execute(context);
  }

  report::Table parcels, history, options;
  report::PipelineSet pipelines;
  report::FunctionRegistry functions;
  FakeHost host;
  report::RunState runState;
  TScriptedDialogService dialogs;
  report::CallContext context;
  int counted = 0;
};

Value M(const char* text) {
  return Value::Money(Currency::Parse(text));
}

// A literal with a decimal point is Money with four places, so 0.1 + 0.2 equals 0.3 exactly and 2
// / 3 gives 0.6667. An exponent makes a Float, as in 1e0. An Integer combines with either and
// takes on the other type. mod keeps the sign of its left side, so -10 mod 4 is -2.
TEST_F(Language, Values) {
  // Money products round halves to the even digit in the fourth place: 0.0003 * 0.5 is 0.00015 and
  // becomes 0.0002, while 0.0001 * 0.5 is 0.00005 and becomes 0. Format does the same, giving
  // $0.12 for one eighth. Round moves halves away from zero instead, so 2.345 gives 2.35 and
  // -2.345 gives -2.35.
  struct Case {
    const char* code;
    // Null spreads through arithmetic, but a comparison with Null is false rather than Null, even
    // between a Null and itself. Hence not (Parcels.Nothing > 0) is true, and a script must use
    // IsNull or Coalesce to notice a missing value.
    Value value;
  } cases[] = {
      {"0.1 + 0.2 = 0.3", Value::Boolean(true)},
      {"0.1 + 0.2", M("0.3")},
      {"10 / 4", M("2.5")},
      {"2 / 3", M("0.6667")},
      {"10 div 4", Value::Integer(2)},
      {"-10 mod 4", Value::Integer(-2)},
      {"0.0003 * 0.5", M("0.0002")},
      {"0.0001 * 0.5", M("0")},
      {"2 + 1.5", M("3.5")},
      {"2 + 1e0", Value::Float(3)},
      {"Parcels.Amount * 2 - 1", M("24")},
      {"Parcels.Rate * 2", Value::Float(1)},
      {"Parcels.Paid + 30", Value::Date(EncodeDate(2024, 4, 4))},
      {"Parcels.Nothing + 1", Value()},
      {"Parcels.Nothing = Parcels.Nothing", Value::Boolean(false)},
      {"Parcels.Nothing <> 1", Value::Boolean(false)},
      {"not (Parcels.Nothing > 0)", Value::Boolean(true)},  // Null compares false
      {"IsNull(Parcels.Nothing)", Value::Boolean(true)},
      {"Coalesce(Parcels.Nothing, 0)", M("0")},
      {"\"a\" + \"\"\"b\"\"\"", Value::Text("a\"b\"")},
      {"Upper(Parcels.Name)", Value::Text("\xC9T\xC9")},
      {"[Name History].LastName", Value::Text("Jones")},
      {"[SysOptions].[SYS.DEFAULT_COUNTY_NAME]", Value::Text("Kent")},
      {"ppDBParcels.TaxReceiptID", Value::Integer(7)},
      {"Total.Value - Parcels.Amount", M("87.5")},
      {"Report.PageNo", Value::Integer(3)},
      {"IIf(Parcels.Amount > 0, \"due\", \"paid\")", Value::Text("due")},
      {"Round(2.345, 2)", M("2.35")},
      {"Round(-2.345, 2)", M("-2.35")},
      {"Format(1 / 8, \"$0.00\")", Value::Text("$0.12")},
      {"Str(12) + \"/\" + Copy(\"abcdef\", 2, 3) + Str(Pos(\"cd\", \"abcd\"))", Value::Text("12/bcd3")},
      {"Year(Today) * 100 + Month(Today)", Value::Integer(202612)},
      {"Today", Value::Date(EncodeDate(2026, 12, 13))},
      {"ToInt(\"42\") + ToInt(2.9)", Value::Integer(44)},
      {"DelinquentBillTotals(\"X\", 5).Total1", M("10")},
      {"DelinquentBillTotals(\"X\").Total2", M("3")},
      {"DelinquentBillTotals(\"X\").Result", Value::Boolean(true)},
  };
  for (const Case& c : cases) {
    // An exception is turned into a failure that names the expression, so the remaining cases
    // still run.
    try {
      // The second evaluation belongs to the failure message and takes place only when the
      // comparison fails.
      EXPECT_EQ(Eval(c.code), c.value) << c.code << " gave " << report::DescribeValue(Eval(c.code));
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.code << ": " << e.what();
    }
  }
}

TEST_F(Language, BindingRefusesBadNamesCountsAndTypes) {
  // Money and Float do not mix without ToMoney or ToFloat, since one is exact and the other is
  // not. div takes integers only, and + joins two texts but does not convert a number. Parameters
  // marked var may be left out, which is why DelinquentBillTotals takes 1 to 3 arguments. Both
  // values of IIf must agree in type although only one is used.
  struct Case {
    const char* code;
    const char* problem;
  } cases[] = {
      {"Parcels.Amount + Parcels.Rate", "'+' cannot take Money and Float; convert with ToMoney or ToFloat"},
      {"1.5 < 1e0", "'<' cannot take Money and Float; convert with ToMoney or ToFloat"},
      {"1 + \"a\"", "'+' cannot take Integer and Text; '+' joins texts only, use Str or Format"},
      {"Parcels.Paid - Parcels.Paid", "'-' cannot take Date and Date"},
      {"1.5 div 2", "'div' cannot take Money and Integer"},
      {"Nope.X", "unknown name 'Nope'"},
      {"Parcels.Nope", "pipeline 'Parcels' has no field 'Nope'"},
      {"CheckInfo.Width", "'CheckInfo' has no property 'Width'"},
      {"Clash.Value", "'Clash' is both a component and a pipeline"},
      {"Copy(\"abc\", 1)", "Copy takes 3 arguments, not 2"},
      {"DelinquentBillTotals()", "DelinquentBillTotals takes 1 to 3 arguments, not 0"},
      {"Trim(1)", "argument S of Trim must be Text, not Integer"},
      {"IIf(true, 1, \"x\")", "the two values differ in type: Integer and Text"},
      {"Nowhere(1)", "unknown function 'Nowhere'"},
      {"Parcels", "'Parcels' needs a property or field"},
  };
  for (const Case& c : cases) EXPECT_EQ(BindError(c.code), c.problem) << c.code;
}

TEST_F(Language, ShortCircuitAndLazyIIf) {
  // The last column is the number of times Counted must run. A false left side settles and, a true
  // one settles or, and IIf evaluates just the branch it picks. A condition that compares Null is
  // false, so IIf goes to its last argument.
  struct Case {
    const char* code;
    Value value;
    int calls;
  } cases[] = {
      {"false and Counted(1) = 1", Value::Boolean(false), 0},
      {"Parcels.Nothing > 0 and Counted(1) = 1", Value::Boolean(false), 0},
      {"true or Counted(1) = 1", Value::Boolean(true), 0},
      {"true and Counted(1) = 1", Value::Boolean(true), 1},
      {"IIf(true, 1, Counted(2))", Value::Integer(1), 0},
      {"IIf(Parcels.Nothing > 0, 1, Counted(2))", Value::Integer(2), 1},
  };
  for (const Case& c : cases) {
    // The counter runs on through the whole fixture, so it is cleared for each case.
    counted = 0;
    EXPECT_EQ(Eval(c.code), c.value) << c.code;
    EXPECT_EQ(counted, c.calls) << c.code;
  }
}

TEST_F(Language, StatementsReachTheHost) {
  // The var parameters of a call come back as fields of its result, here r.CheckNbr and
  // r.CheckAmount. The else branch sets two properties, so the test can tell which branch ran. The
  // last two calls pass the names Band and Report, which stand for the surrounding band and the
  // report itself.
  const char* code =
      "var r := GetReceiptCheckNbr(Parcels.TaxReceiptID);\n"
      "if r.CheckNbr <> \"\" then\n"
      "  CheckInfo.Caption := \"Check \" + r.CheckNbr + \"  \" + Format(r.CheckAmount, \"$#,0.00\")\n"
      "else begin\n"
      "  CheckInfo.Font.Bold := true;\n"
      "  CheckInfo.Caption := \"No check\"\n"
      "end;\n"
      "HideZeroFields(Band);\n"
      "FullSheet(Report, 14)";
  Run(code);
  EXPECT_EQ(host.Find("CheckInfo", "Caption")->value, Value::Text("Check 1234  $12.50"));
  // Still false, as receipt 7 took the first branch; Visible below is false because the Amount
  // field shows $0.00.
  EXPECT_EQ(host.Find("CheckInfo", "Font.Bold")->value, Value::Boolean(false));
  EXPECT_EQ(host.Find("CheckInfo", "Visible")->value, Value::Boolean(false));
  EXPECT_EQ(host.startingLabel, 14);
  EXPECT_EQ(host.traversal, "TopToBottom");
  EXPECT_EQ(host.bandsPerRecord, 30);
  // Receipt 8 has no check, so r.CheckNbr is Null. Comparing it with the empty text by <> gives
  // false, and the else branch runs.
  parcels.edit(0).set("TaxReceiptID", Value::Integer(8)).post();
  Run(code);
  EXPECT_EQ(host.Find("CheckInfo", "Caption")->value, Value::Text("No check"));
  EXPECT_EQ(host.Find("CheckInfo", "Font.Bold")->value, Value::Boolean(true));
}

TEST_F(Language, StatementErrors) {
  // Uses what(), unlike BindError, so that place, line and column are checked along with the
  // message.
  auto runError = [&](const char* code) -> std::string {
    try {
      Run(code);
    } catch (const report::ScriptError& e) {
      return e.what();
    }
    return "(ran)";
  };
  // Zero is a column, so its value is unknown while binding and the error comes during the run.
  // Column 9 of the second line is the operator div, not the divisor.
  EXPECT_EQ(runError("var x := 1;\nx := 10 div Parcels.Zero"),
            "ReceiptFoot.BeforePrint, line 2, column 9: division by zero");
  // The column is that of the property, the V of Value, while the next case points at the value
  // being assigned.
  EXPECT_EQ(runError("Total.Value := 1"), "ReceiptFoot.BeforePrint, line 1, column 7: this cannot be assigned");
  EXPECT_EQ(runError("CheckInfo.Caption := 1"),
            "ReceiptFoot.BeforePrint, line 1, column 22: a Text cannot take an Integer");
  EXPECT_EQ(runError("if Parcels.Amount then Counted(1)"),
            "ReceiptFoot.BeforePrint, line 1, column 12: a condition must be Boolean, not Money");
  EXPECT_EQ(runError("y := 1"), "ReceiptFoot.BeforePrint, line 1, column 1: 'y' is not a local; declare it with var");
  EXPECT_EQ(counted, 0);  // nothing ran when binding failed
}

TEST_F(Language, AQuestionIsAskedOncePerRunOverTwoPassesAndARefilter) {
  dialogs.QueueInputBoxAnswer(mrOk, "Final notice");
  // Each Run binds the code anew, so the answer can only be carried over by runState. One answer
  // is queued, and the list of input boxes shows how often the question was put.
  const char* code = "CheckInfo.Caption := AskNotation + \"!\"";
  Run(code, 1);
  Run(code, 2);
  Run(code, 1);  // bound again for a re-filter, same run state
  EXPECT_EQ(dialogs.InputBoxes().size(), 1u);
  EXPECT_EQ(host.Find("CheckInfo", "Caption")->value, Value::Text("Final notice!"));
}

TEST_F(Language, RegistryListsFunctionsByCategoryAndSignature) {
  EXPECT_EQ(functions.categories(), (std::vector<std::string>{"Built-in", "Test"}));
  auto tests = functions.inCategory("Test");
  // The six functions registered in SetUp, in the order they were added; adding one there changes
  // this number and may shift the index below.
  ASSERT_EQ(tests.size(), 6u);
  EXPECT_EQ(tests[1]->signature.text,
            "procedure GetReceiptCheckNbr(TaxReceiptID: Integer; var CheckNbr: Text; var CheckAmount: Money)");
  // The two var parameters are optional, which leaves only TaxReceiptID required.
  EXPECT_EQ(tests[1]->signature.requiredArgs(), 1u);
  // Detail and Summary share one type and one var, so the signature has three parameters. Type
  // names in small letters and a closing semicolon are accepted as well.
  auto pascal = report::ParseSignature(
      "procedure ReportDetailorSummaryOption(var ReportNotation: string; var Detail, Summary: boolean);");
  ASSERT_EQ(pascal.params.size(), 3u);
  EXPECT_EQ(pascal.params[2].name, "Summary");
  EXPECT_EQ(pascal.params[2].type, report::ArgType::Boolean);
  EXPECT_TRUE(pascal.params[2].isVar);
  EXPECT_THROW(report::ParseSignature("function Nothing(X: Widget): Text"), std::invalid_argument);
  // Trim is already there from the built-in functions; a different category does not make the name
  // free again.
  EXPECT_THROW(functions.add("Trim", "Other", "function Trim(S: Text): Text", {}), std::invalid_argument);
}

TEST_F(Language, ATemplateBindsAllItsCodeBeforePrinting) {
  std::ifstream in(std::string(TAX_FIXTURES_DIR) + "/report/receipt.rtm");
  std::stringstream text;
  text << in.rdbuf();
  auto receipt = report::ReportModel::loadText(text.str(), "receipt.rtm");
  // Binding covers every piece of code in the template at once and runs none of it, so the host is
  // still unchanged at this point.
  auto bound = report::BindTemplateCode(*receipt, Scope());
  std::vector<std::string> where;
  for (const auto& piece : bound) where.push_back(piece.where);
  EXPECT_EQ(where, (std::vector<std::string>{"Detail.PrintWhen", "Change.Expression", "ReceiptFoot.BeforePrint"}));
  // The three pieces are used according to their kind: a condition for PrintWhen, a value for
  // Expression and statements for BeforePrint.
  EXPECT_FALSE(bound[0].code->condition(context));  // PayDtlAmount is Null
  EXPECT_EQ(bound[1].code->evaluate(context), M("20"));
  bound[2].code->execute(context);
  EXPECT_EQ(host.Find("CheckInfo", "Caption")->value, Value::Text("Check 1234  $12.50"));

  std::string misspelt = text.str();
  // 18 is the length of the name being replaced. The shorter one is not registered, so the
  // template loads but cannot be bound.
  misspelt.replace(misspelt.find("GetReceiptCheckNbr"), 18, "GetReceiptCheckNo");
  auto broken = report::ReportModel::loadText(misspelt);
  try {
    report::BindTemplateCode(*broken, Scope());
    FAIL() << "bound";
  } catch (const report::ScriptError& e) {
    // The misspelt call stands in the last of the three pieces, and still it is reported without
    // anything having been printed.
    EXPECT_STREQ(e.what(), "ReceiptFoot.BeforePrint, line 1, column 16: unknown function 'GetReceiptCheckNo'");
  }
}

}  // namespace
