/*
 * Builds three tabs from which text can be put into a report template: data fields, functions and
 * object snippets. The constructor fills them once from the pipelines and the registry, so later
 * changes there do not show. Activating a field or a snippet emits insertRequested with the text,
 * and whoever listens does the inserting.
 */
#include "ui/report/data_panel.h"

#include <QHeaderView>
#include <QListWidget>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>
#include <algorithm>

#include "platform/report/function_registry.h"
#include "platform/report/pipeline.h"

namespace report {

namespace {

// These names serve both as the list's texts and as the kinds passed to snippet, so a new entry
// must give a usable object text there.
const char* const SnippetKinds[] = {
    "Label",  "Field", "Calc",       "Expression",      "SystemVariable",  "Memo",  "Line", "Shape",
    "Region", "Group", "DetailBand", "GroupHeaderBand", "GroupFooterBand", "Script"};

}  // namespace

DataPanel::DataPanel(PipelineSet& pipelines, const FunctionRegistry& functions, QWidget* parent) : QTabWidget(parent) {
  data_ = new QTreeWidget(this);
  data_->setObjectName("dataTree");
  data_->setHeaderLabels({tr("Field"), tr("Type")});
  for (Pipeline* p : pipelines.visiblePipelines()) {
    auto* top = new QTreeWidgetItem(data_, {QString::fromStdString(p->userName() + " (" + p->componentName() + ")")});
    // A pipeline linked by parameters, or one without a table, stays a bare top row with no
    // columns below it.
    Table* table = p->linkedByParameters() ? nullptr : p->table();
    if (!table) continue;
    for (const ColumnDef& c : table->columns()) {
      auto* field =
          new QTreeWidgetItem(top, {QString::fromStdString(c.name), QString::fromLatin1(ColumnTypeName(c.type))});
      const std::string alias = p->fieldAlias(c.name);
      if (!alias.empty()) field->setToolTip(0, QString::fromLatin1(alias));
    }
  }
  // Expanded before the columns are measured below, because resizeColumnToContents looks at the
  // visible rows.
  data_->expandAll();
  functions_ = new QTreeWidget(this);
  functions_->setObjectName("functionTree");
  functions_->setHeaderLabels({tr("Function")});
  for (const std::string& category : functions.categories()) {
    auto* top = new QTreeWidgetItem(functions_, {QString::fromStdString(category)});
    for (const RegisteredFunction* f : functions.inCategory(category))
      new QTreeWidgetItem(top, {QString::fromStdString(f->signature.text)});
  }
  snippets_ = new QListWidget(this);
  snippets_->setObjectName("snippetList");
  for (const char* kind : SnippetKinds) snippets_->addItem(QString::fromLatin1(kind));
  addTab(data_, tr("&Data"));
  addTab(functions_, tr("F&unctions"));
  addTab(snippets_, tr("&Snippets"));
  // Wide enough for its tabs and for the data's names and types whole.
  for (int column = 0; column < data_->columnCount(); ++column) data_->resizeColumnToContents(column);
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, data_);
  // The header length is the sum of the column widths; the frame on both sides and a vertical
  // scroll bar are added so that neither covers the types.
  const int fields = data_->header()->length() + 2 * data_->frameWidth() + scrollBar;
  setMinimumWidth(std::max(tabBar()->sizeHint().width(), fields));

  // A row without a parent is a pipeline heading and inserts nothing; a field inserts its column
  // name alone, without the pipeline.
  auto insertField = [this](QTreeWidgetItem* item) {
    if (item->parent() && item->treeWidget() == data_) emit insertRequested(item->text(0));
  };
  connect(data_, &QTreeWidget::itemActivated, this, [insertField](QTreeWidgetItem* item, int) { insertField(item); });
  connect(snippets_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    emit insertRequested(QString::fromStdString(snippet(item->text().toStdString())));
  });
}

// Script and Group are matched whole before the tests on parts of the name; a kind that meets none
// of them becomes an object with Bounds.
std::string DataPanel::snippet(const std::string& kind) {
  if (kind == "Script")
    return "  object NewScript: Script\n    Target = Detail.BeforePrint\n    Text = <<END_CODE\n    END_CODE\n  end\n";
  if (kind == "Group") return "  object NewGroup: Group\n    DataField = ''\n  end\n";
  // Kinds ending in "Band" get a height in place of bounds. GroupHeaderBand also starts with
  // "Group", so it gets Group = NewGroup, the name the Group snippet declares; DetailBand does
  // not.
  if (kind.size() > 4 && kind.compare(kind.size() - 4, 4, "Band") == 0) {
    std::string text = "  object New" + kind + ": " + kind + "\n";
    if (kind.rfind("Group", 0) == 0) text += "    Group = NewGroup\n";
    return text + "    Height = 0.2\n  end\n";
  }
  // Indented two spaces deeper than the bands, as an object inside one: Label gives "object
  // NewLabel: Label" with bounds and an empty caption.
  std::string text = "    object New" + kind + ": " + kind + "\n      Bounds = [0, 0, 1, 0.2]\n";
  if (kind == "Label") text += "      Caption = ''\n";
  if (kind == "Field" || kind == "Calc") text += "      DataField = ''\n";
  if (kind == "Expression") text += "      Expression = ''\n";
  return text + "    end\n";
}

}  // namespace report
