/*
 * Reads users, their groups and rights, and the rights of each group into four in-memory tables
 * that a report prints from. RunReport asks for a filter, Fill empties and refills the tables, and
 * the print callback gets the module and a function that asks and fills again. AddPipelines passes
 * the tables by address under the names the templates use. ApplyFilterToLayout works from the
 * filter that Fill stored, so it belongs after Fill.
 */
#include "admin/rules/user_report_data_module.h"

#include <map>
#include <utility>

#include "admin/rules/list_text.h"
#include "ground/values/text_basics.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/template_object.h"

namespace {

using report::ColumnType;
using report::Value;

constexpr const char* UsersSql =
    "select s.user_code, s.last_name, s.first_name from sy_ath_users s\n"
    "where lower(s.user_code) <> 'sysdba'\n"
    "order by s.last_name, s.first_name, s.user_code";
constexpr const char* UserGroupsSql =
    "select User_Code, Group_Code, Group_Name\n"
    "from SY_ATH_ALL_USER_GROUPS\n"
    "where User_Code = :User_Code\n"
    "order by group_code";
constexpr const char* UserRightsSql =
    "select *\n"
    "from SY_ATH_ALL_USER_RIGHTS\n"
    "where User_Code = :User_Code\n"
    "order by group_code,right_code";
constexpr const char* GroupRightsSql =
    "select g.group_code, g.group_name, gr.right_code, r.right_name\n"
    "from sy_ath_groups g\n"
    "join  sy_ath_groups_rights gr\n"
    "on g.group_code = gr.group_code\n"
    "join sy_ath_rights r\n"
    "on gr.right_code = r.right_code\n"
    "where g.group_code <> 'sy_admins'\n"
    "order by g.group_code, gr.right_code";

// Runs the query in a read transaction of its own, committed at its end.
void ForEachRow(db::Database& database, const char* sql, const std::string& userCode,
                const std::function<void(db::Statement&)>& take) {
  // FillUser runs its queries while the users query is still open, so each call here has a
  // transaction of its own.
  db::Transaction transaction(database);
  db::Statement query(database, sql, &transaction);
  // An empty code means the SQL has no User_Code parameter, as in UsersSql and GroupRightsSql, so
  // nothing is bound.
  if (!userCode.empty()) query.ParamByName("User_Code").SetString(userCode);
  for (query.Execute(); !query.Eof(); query.Next()) take(query);
  query.Close();
  transaction.Commit();
}

std::string Field(db::Statement& query, const char* name) {
  return query.FieldByName(name).AsString();
}

// Searches depth first, the object itself before its children; null when the name is not found.
report::TemplateObject* FindObject(report::TemplateObject& object, const std::string& name) {
  if (SameText(object.name, name)) return &object;
  for (auto& child : object.children)
    if (report::TemplateObject* found = FindObject(*child, name)) return found;
  return nullptr;
}

}  // namespace

std::string RightCodePrefix(const std::string& rightCode) {
  // A dot is looked for first and wins even over an earlier underscore: "AB_C.EDIT" gives "AB_C",
  // "AB_EDIT" gives "AB". With neither, end stays npos and the whole code is the prefix.
  std::size_t end = rightCode.find('.');
  if (end == std::string::npos) end = rightCode.find('_');
  return Trim(rightCode.substr(0, end));
}

TQorUserReportDataModule::TQorUserReportDataModule(db::Database& database, std::string suite)
    : FDatabase(database), FSuite(std::move(suite)) {
  // The fill methods set these columns by name, so a rename must be made in both places. User_Code
  // stands in Users and in Details because the two pipelines are linked on it.
  Users.defineColumns({{"User_Code", ColumnType::String, 31},
                       {"First_Name", ColumnType::String, 30},
                       {"Last_Name", ColumnType::String, 30},
                       {"UserGroups", ColumnType::Memo, 0}});
  Details.defineColumns({{"User_Code", ColumnType::String, 31},
                         {"AppCode", ColumnType::String, 32},
                         {"UserRights", ColumnType::Memo, 0},
                         {"DetailVal", ColumnType::String, 10}});
  FilterInformation.defineColumns({{"ShowDetails", ColumnType::Boolean, 0},
                                   {"Suite", ColumnType::String, 10},
                                   {"ShowGroupBreakdown", ColumnType::Boolean, 0}});
  GroupRights.defineColumns({{"Group_Code", ColumnType::String, 30},
                             {"Group_Name", ColumnType::String, 30},
                             {"RightsList", ColumnType::Memo, 0}});
}

std::vector<std::string> TQorUserReportDataModule::UserCodes() const {
  std::vector<std::string> codes;
  // The codes come in the order of UsersSql, by last and first name, so the list is not sorted by
  // code.
  ForEachRow(FDatabase, UsersSql, {}, [&](db::Statement& query) { codes.push_back(Field(query, "user_code")); });
  return codes;
}

bool TQorUserReportDataModule::RunReport(const TFilterAsk& ask, const TPrint& print) {
  TUserReportFilter filter;
  // A refused filter ends the run before the tables are touched.
  if (!ask(UserCodes(), filter)) return false;
  Fill(filter);
  // The callback may run later than this line: it holds its own copy of ask but only a pointer to
  // the module, which must still exist then. It offers the last filter as the starting point, and
  // a refusal leaves tables and filter as they were.
  print(*this, [this, ask] {
    TUserReportFilter again = FFilter;
    if (!ask(UserCodes(), again)) return false;
    Fill(again);
    return true;
  });
  return true;
}

void TQorUserReportDataModule::Fill(const TUserReportFilter& filter) {
  // Kept for ApplyFilterToLayout and as the starting point of the next asking.
  FFilter = filter;
  // The fill methods only append, so without this a second run would print the rows of the first
  // as well.
  for (report::Table* table : {&Users, &Details, &FilterInformation, &GroupRights}) table->clear();
  FillGroupRights();
  // A single row, which lets the template read the filter's choices as fields.
  FilterInformation.append()
      .set("ShowDetails", Value::Boolean(filter.Details))
      .set("Suite", Value::Text(UpperCase(FSuite)))
      .set("ShowGroupBreakdown", Value::Boolean(filter.GroupBreakdown))
      .post();
  ForEachRow(FDatabase, UsersSql, {}, [&](db::Statement& query) {
    // Both bounds are inclusive and an empty bound is open. From "B" to "D" takes "BAKER" and "D"
    // but not "DAVIS", since a longer text sorts after its own beginning.
    const std::string code = Field(query, "user_code");
    // Bounds compare byte by byte: a lower-case code sorts after the capitals.
    if (!filter.BeginCode.empty() && code < filter.BeginCode) return;
    if (!filter.EndCode.empty() && code > filter.EndCode) return;
    FillUser(code, Field(query, "last_name"), Field(query, "first_name"));
  });
}

void TQorUserReportDataModule::FillGroupRights() {
  // The vector keeps the groups in the order of the query, while the map gathers the names of
  // each.
  std::vector<std::pair<std::string, std::string>> groups;  // code, name in order met
  std::map<std::string, std::string> rights;                // code -> names joined
  ForEachRow(FDatabase, GroupRightsSql, {}, [&](db::Statement& query) {
    const std::string code = Field(query, "group_code");
    // Must come before the next line, where rights[code] creates the entry and would make the
    // group look already met.
    if (!rights.count(code)) groups.emplace_back(code, Field(query, "group_name"));
    // On a group's first row the joined text is still empty, so ListText is given a leading comma.
    rights[code] = ListText(rights[code] + "," + Field(query, "right_name"));
  });
  for (const auto& [code, name] : groups)
    GroupRights.append()
        .set("Group_Code", Value::Text(code))
        .set("Group_Name", Value::Text(name))
        .set("RightsList", Value::Text(rights[code]))
        .post();
}

void TQorUserReportDataModule::FillUser(const std::string& userCode, const std::string& lastName,
                                        const std::string& firstName) {
  std::string groups;
  // A comma goes before each code, the first too: groups A and B reach ListText as ",A,B".
  ForEachRow(FDatabase, UserGroupsSql, userCode,
             [&](db::Statement& query) { groups += "," + Field(query, "group_code"); });
  Users.append()
      .set("User_Code", Value::Text(userCode))
      .set("First_Name", Value::Text(firstName))
      .set("Last_Name", Value::Text(lastName))
      .set("UserGroups", Value::Text("Groups: " + ListText(groups)))
      .post();
  // One entry for each prefix, so a user's rights print as one Details row per prefix: "AB.VIEW"
  // and "ab.EDIT" end up in the same entry.
  std::vector<std::pair<std::string, std::string>> prefixes;  // prefix, names, in the order met
  ForEachRow(FDatabase, UserRightsSql, userCode, [&](db::Statement& query) {
    const std::string prefix = RightCodePrefix(Field(query, "right_code"));
    const std::string name = Field(query, "right_name");
    auto found = prefixes.begin();
    // Prefixes compare without regard to case, as right codes do.
    while (found != prefixes.end() && !SameText(found->first, prefix)) ++found;
    // The spelling met first is the one that is kept and printed as AppCode.
    if (found == prefixes.end()) {
      prefixes.emplace_back(prefix, name);
    } else if (found->second.find(name) == std::string::npos) {
      found->second += "," + name;
    }
  });
  // A user without rights gets no row here but still has the one in Users.
  for (const auto& [prefix, names] : prefixes)
    Details.append()
        .set("User_Code", Value::Text(userCode))
        .set("AppCode", Value::Text(prefix + ":"))
        .set("UserRights", Value::Text(ListText(names)))
        .set("DetailVal", Value::Text("Details: "))
        .post();
}

void TQorUserReportDataModule::AddPipelines(report::PipelineSet& pipelines) {
  // Users is added first because Details needs it as the master of its link, which ties the detail
  // rows to their user.
  report::Pipeline& users = pipelines.add("ppUsers", "Users", &Users);
  pipelines.add("ppDetails", "Details", &Details).linkByFields(users, {"User_Code"});
  pipelines.add("ppFilterInfo", "FilterInfo", &FilterInformation);
  pipelines.add("ppGroupRights", "GroupRights", &GroupRights);
}

void TQorUserReportDataModule::ApplyFilterToLayout(report::ReportModel& model) const {
  // The flag is set both ways, so a later run with other choices can show again what an earlier
  // one hid. A template without the named object is left as it is, here and for the two objects
  // below.
  if (report::TemplateObject* details = FindObject(model.root(), "SubDetails"))
    model.setFlag(*details, "Visible", FFilter.Details);
  if (report::TemplateObject* summary = FindObject(model.root(), "Summary"))
    model.setFlag(*summary, "Visible", FFilter.GroupBreakdown);
  // The suite is put in capitals, as in the Suite column of FilterInformation.
  if (report::TemplateObject* title = FindObject(model.root(), "SuiteTitle"))
    model.setText(*title, "Caption", "Mavrel " + UpperCase(FSuite) + " Software");
}
