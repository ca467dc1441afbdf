#pragma once

#include <QTabWidget>
#include <string>

class QTreeWidget;
class QListWidget;

namespace report {

class FunctionRegistry;
class PipelineSet;

// The editor's side panel: the visible pipelines with their columns and
// types, the functions with their signatures, and snippets of each kind to insert.
class DataPanel : public QTabWidget {
  Q_OBJECT
 public:
  DataPanel(PipelineSet& pipelines, const FunctionRegistry& functions, QWidget* parent = nullptr);
  QTreeWidget* dataTree() const { return data_; }
  QTreeWidget* functionTree() const { return functions_; }
  QListWidget* snippetList() const { return snippets_; }

  // The text a snippet of that kind inserts.
  static std::string snippet(const std::string& kind);

 signals:
  void insertRequested(const QString& text);

 private:
  QTreeWidget* data_;
  QTreeWidget* functions_;
  QListWidget* snippets_;
};

}  // namespace report
