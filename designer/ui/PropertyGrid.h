#pragma once
// The property inspector: a component selector and two pages of two-column
// trees (property, value), edited in place: the selected component's Name and
// published properties, and its events with their handlers' names. Every change goes through the property's editor;
// afterwards every value is read again, so a refused value shows the value that stayed.

#include "PropertyRows.h"

#include <QWidget>

#include <functional>
#include <unordered_map>
#include <vector>

class QComboBox;
class QCheckBox;
class QTreeWidget;
class QTabWidget;
class QTreeWidgetItem;

namespace kelhead {

class TComponent;

class TInspectorView : public QWidget {
 public:
  explicit TInspectorView(QWidget* parent);

  // root: the designed form (nullptr: nothing to show).
  void SetRoot(TComponent* root);
  void SetComponent(TComponent* component);
  TComponent* Component() const { return FComponent; }
  // Reads every row again, keeping expanded groups and the current row.
  void Refresh();
  // Names the components again in the list to choose from (after a rename
  // made elsewhere); the rows stay, so it is safe from OnChanged.
  void RefreshComponentList();

  // Applies text to a row's editor; reports bad text to the user.
  void ApplyText(TInspectorRow* row, const std::string& text);
  // Runs a row's dialog (Edit).
  void RunDialog(TInspectorRow* row);
  // The same, called from an open editor's own signals: they run once the
  // signal is over, since a dialog they open may close (and free) that
  // editor. field, when still there, then shows the value that stayed.
  void ApplyLater(TInspectorRow* row, const std::string& text, QWidget* field);
  void EditLater(TInspectorRow* row, QWidget* field);

  // After every change: the designer repaints and marks the form.
  std::function<void()> OnChanged;
  // An edit was refused, with the reason (also shown in a message box).
  std::function<void(const std::string&)> OnRefused;
  // When the component selector picks a component.
  std::function<void(TComponent*)> OnSelect;

  TInspectorRow* RowOf(const QTreeWidgetItem* item) const;

 private:
  void FillSelector();
  void SetUpTree(QTreeWidget* tree);
  // Adds the rows of one page: events or the rest; children follow their group.
  void AddItems(std::vector<TInspectorRow>& rows, QTreeWidgetItem* parent, QTreeWidget* tree, bool events);
  // Reads every row's value again; the rows themselves stay, so an open
  // editor is never pulled from under the user.
  void UpdateValues();
  void ReportError(const std::string& message);
  static void ShowValueIn(QWidget* field, TInspectorRow& row);

  QComboBox* FSelector;
  QCheckBox* FByName;
  QTabWidget* FPages;
  QTreeWidget* FTree;       // properties
  QTreeWidget* FEventTree;  // events
  TComponent* FRoot = nullptr;
  TComponent* FComponent = nullptr;
  // What the selector lists after the root, and at which index each stands:
  // a list that only grew takes the new ones, and one otherwise unchanged
  // only names the root and the shown component again, so a form of
  // thousands of components is listed once, not after every change.
  std::vector<TComponent*> FListed;
  std::unordered_map<const TComponent*, int> FListIndex;
  bool FListFilled = false;
  std::vector<TInspectorRow> FRows;
  bool FFilling = false;
  int FGeneration = 0;  // bumped whenever the rows are rebuilt
};

}  // namespace kelhead
