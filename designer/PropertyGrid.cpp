/*
 * Shows one component's properties as a two-column tree built from the rows BuildInspectorRows
 * returns; each tree item keeps a raw pointer to its row and the row's path. The delegates and
 * signal handlers never set values themselves: ApplyLater and EditLater queue the work on a
 * zero-delay timer tagged with a generation number, and a Refresh before it runs, which frees
 * those rows, makes it do nothing. After a value is set, UpdateValues rewrites the shown texts
 * from the editors and OnChanged reports the change. Refresh rebuilds everything with FFilling set
 * and restores expanded groups, current row and scroll position by path.
 */
#include "PropertyGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Component.h"
#include "platform/QtInterop.h"
#include "core/TypeInfo.h"

namespace {

// Both roles sit above Qt::UserRole, so they never clash with Qt's own. The row pointer is stored
// in column 1 and the path in column 0.
constexpr int RowRole = Qt::UserRole + 1;
constexpr int PathRole = Qt::UserRole + 2;

// Set members are recognised by their editor's type; they show as check boxes instead of opening
// an editor.
bool IsSetMember(const TInspectorRow& row) { return dynamic_cast<TSetElementProperty*>(row.Editor.get()) != nullptr; }

// Value cells: a line for numbers and strings, a list for enumerations,
// Booleans, colours and references, a "..." button for dialogs.
class TValueDelegate : public QStyledItemDelegate {
 public:
  TValueDelegate(TInspectorView* view) : QStyledItemDelegate(view), FView(view) {}

  // Only value cells get an editor. A read-only row gets none unless it has a dialog, in which
  // case a label plus a "..." button. Each field is named "value" so setModelData can find it
  // inside the button box.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    TInspectorRow* row = Row(index);
    if (!row || index.column() != 1) return nullptr;
    const TPropertyAttributes attributes = row->Editor->GetAttributes();
    QWidget* field = nullptr;
    if (attributes & paReadOnly) {
      if (!(attributes & paDialog)) return nullptr;
      auto* label = new QLabel(ToQString(row->Editor->GetValue()));
      label->setObjectName(QStringLiteral("value"));
      field = label;
    } else if (attributes & paValueList) {
      auto* combo = new QComboBox;
      combo->setEditable(true);
      // Typed text is not added to the list; it applies on closing, like a line.
      combo->setInsertPolicy(QComboBox::NoInsert);
      for (const std::string& v : row->Editor->GetValues()) combo->addItem(ToQString(v));
      combo->setCurrentText(ToQString(row->Editor->GetValue()));
      TInspectorView* view = FView;
      // The row pointer captured here is checked later through ApplyLater's generation guard, not
      // here.
      QObject::connect(combo, &QComboBox::activated, combo, [view, row, combo](int) {
        // A choice applies at once; the commit on closing then leaves it be.
        combo->setProperty("applied", combo->currentText());
        view->ApplyLater(row, FromQString(combo->currentText()), combo);
      });
      field = combo;
    } else {
      auto* line = new QLineEdit;
      line->setText(ToQString(row->Editor->GetValue()));
      field = line;
    }
    field->setObjectName(QStringLiteral("value"));
    if (!(attributes & paDialog)) {
      field->setParent(parent);
      return field;
    }
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(field, 1);
    auto* button = new QToolButton;
    button->setText(QStringLiteral("..."));
    button->setObjectName(QStringLiteral("dialogButton"));
    TInspectorView* view = FView;
    // The dialog runs from the timer, not inside the click, and writes its result back into the
    // field if the field still exists.
    QObject::connect(button, &QToolButton::clicked, button, [view, row, field] { view->EditLater(row, field); });
    layout->addWidget(button);
    box->setAutoFillBackground(true);
    box->setFocusProxy(field);  // typing goes to the field, not the tree
    return box;
  }

  // Left empty: the field is filled once on creation, so model updates while it is open never
  // overwrite what the user typed.
  void setEditorData(QWidget*, const QModelIndex&) const override {}

  // Runs when the editor closes. A list choice already applied by activated is stored as
  // "applied", so the same text is skipped here instead of being set twice.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    TInspectorRow* row = Row(index);
    if (!row || (row->Editor->GetAttributes() & paReadOnly)) return;
    QWidget* field = editor->objectName() == QStringLiteral("value") ? editor
                                                                      : editor->findChild<QWidget*>(QStringLiteral("value"));
    std::string text;
    if (auto* combo = qobject_cast<QComboBox*>(field)) text = FromQString(combo->currentText());
    else if (auto* line = qobject_cast<QLineEdit*>(field)) text = FromQString(line->text());
    else return;
    // Leaving a field unchanged is no edit, and a list choice was applied already.
    if (field->property("applied").toString() == ToQString(text)) return;
    // Text equal to the current value is no edit and does not reach OnChanged.
    if (text != row->Editor->GetValue()) FView->ApplyLater(row, text, nullptr);
  }

 private:
  TInspectorRow* Row(const QModelIndex& index) const {
    return reinterpret_cast<TInspectorRow*>(index.data(RowRole).value<quintptr>());
  }
  TInspectorView* FView;
};

// Property names are not edited.
class TNameDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Returning no editor keeps property names fixed.
  QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

}  // namespace

TInspectorView::TInspectorView(QWidget* parent)
    : QWidget(parent), FSelector(new QComboBox), FByName(new QCheckBox(QStringLiteral("By name"))),
      FTree(new QTreeWidget) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  top->addWidget(FSelector, 1);
  top->addWidget(FByName);
  layout->addLayout(top);
  layout->addWidget(FTree, 1);
  FSelector->setObjectName(QStringLiteral("componentSelector"));
  FTree->setObjectName(QStringLiteral("inspector"));
  FTree->setColumnCount(2);
  FTree->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
  FTree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  FTree->header()->resizeSection(0, 150);
  FTree->setItemDelegateForColumn(0, new TNameDelegate(this));
  FTree->setItemDelegateForColumn(1, new TValueDelegate(this));
  FTree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                         QAbstractItemView::EditKeyPressed);
  FTree->setAlternatingRowColors(true);
  setMinimumWidth(300);

  // Each entry's data holds the component's name; the form itself is matched by name, since
  // FindComponent searches only what it owns.
  connect(FSelector, &QComboBox::activated, this, [this](int index) {
    if (FFilling || !FRoot) return;
    const std::string name = FromQString(FSelector->itemData(index).toString());
    TComponent* c = name == FRoot->Name() ? FRoot : FRoot->FindComponent(name);
    if (!c) return;
    SetComponent(c);
    // The surface is told only here, where the user chose in the inspector.
    if (OnSelect) OnSelect(c);
  });
  // The current row's value opens for editing, whichever column was clicked.
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // Opens the value cell even when the name was clicked; skipped while filling, so restoring the
    // current row in Refresh opens no editor.
    if (!FFilling && item && (item->flags() & Qt::ItemIsEditable)) FTree->editItem(item, 1);
  });
  connect(FByName, &QCheckBox::toggled, this, [this] { Refresh(); });
  // Set members are check boxes.
  connect(FTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // FFilling filters out setCheckState calls made by AddItems and UpdateValues, so only a user's
    // click applies.
    if (FFilling || column != 1) return;
    TInspectorRow* row = RowOf(item);
    if (!row || !IsSetMember(*row)) return;
    ApplyLater(row, item->checkState(1) == Qt::Checked ? "True" : "False", nullptr);
  });
}

TInspectorRow* TInspectorView::RowOf(const QTreeWidgetItem* item) const {
  return item ? reinterpret_cast<TInspectorRow*>(item->data(1, RowRole).value<quintptr>()) : nullptr;
}

void TInspectorView::SetRoot(TComponent* root) {
  // A new root also selects the root itself.
  FRoot = root;
  FComponent = root;
  Refresh();
}

void TInspectorView::SetComponent(TComponent* component) {
  // Selecting the shown component again keeps the tree, its open editor and its queued edits.
  if (component == FComponent) return;
  FComponent = component;
  // Clearing the current row keeps Refresh from reselecting the old component's row path in the
  // new one.
  FTree->setCurrentItem(nullptr);
  Refresh();
}

void TInspectorView::FillSelector() {
  FSelector->clear();
  if (!FRoot) return;
  auto entry = [](TComponent* c) { return ToQString(c->Name() + ": " + c->ClassInfo().Name); };
  FSelector->addItem(entry(FRoot), ToQString(FRoot->Name()));
  for (TComponent* c : FRoot->Components()) FSelector->addItem(entry(c), ToQString(c->Name()));
  // With no component, or an entry not found, findText gives -1 and the selector shows nothing.
  FSelector->setCurrentIndex(FComponent ? FSelector->findText(entry(FComponent)) : -1);
}

// Items keep pointers into rows, so the vector must not be resized while the tree shows them;
// children are added recursively under their row's item.
void TInspectorView::AddItems(std::vector<TInspectorRow>& rows, QTreeWidgetItem* parent) {
  for (TInspectorRow& row : rows) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTree);
    item->setText(0, ToQString(row.Editor->GetName()));
    item->setData(1, RowRole, QVariant::fromValue(quintptr(&row)));
    item->setData(0, PathRole, ToQString(row.Path));
    const TPropertyAttributes attributes = row.Editor->GetAttributes();
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsSetMember(row)) {
      item->setFlags(flags | Qt::ItemIsUserCheckable);
      item->setCheckState(1, row.Editor->GetValue() == "True" ? Qt::Checked : Qt::Unchecked);
    } else {
      // A read-only row is still editable when it has a dialog, so its "..." button can open.
      if (!(attributes & paReadOnly) || (attributes & paDialog)) flags |= Qt::ItemIsEditable;
      item->setFlags(flags);
      item->setText(1, ToQString(row.Editor->GetValue()));
    }
    if (attributes & paReadOnly && !(attributes & paDialog)) item->setForeground(1, palette().color(QPalette::Dark));
    AddItems(row.Children, item);
  }
}

void TInspectorView::Refresh() {
  // Invalidates every edit still queued by ApplyLater or EditLater, since their row pointers die
  // below.
  ++FGeneration;
  // What to keep: the expanded groups, the current row and the scroll position.
  QSet<QString> expanded;
  QString current;
  for (QTreeWidgetItemIterator it(FTree); *it; ++it)
    if ((*it)->isExpanded()) expanded.insert((*it)->data(0, PathRole).toString());
  if (FTree->currentItem()) current = FTree->currentItem()->data(0, PathRole).toString();
  const int scroll = FTree->verticalScrollBar()->value();

  FFilling = true;
  FillSelector();
  FTree->clear();
  FRows.clear();
  if (FComponent) {
    try {
      // On failure FRows stays empty, since it was cleared above, and the tree shows no rows.
      FRows = BuildInspectorRows(FComponent, FRoot, FByName->isChecked());
    } catch (const std::exception& e) {
      ReportError(e.what());
    }
    AddItems(FRows, nullptr);
  }
  for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
    const QString path = (*it)->data(0, PathRole).toString();
    if (expanded.contains(path)) (*it)->setExpanded(true);
    // NoUpdate makes the row current without selecting it.
    if (path == current) FTree->setCurrentItem(*it, 1, QItemSelectionModel::NoUpdate);
  }
  FTree->verticalScrollBar()->setValue(scroll);
  FFilling = false;
}

// Rewrites only the shown values, so rows, their pointers and the generation stay valid and an
// open editor survives.
void TInspectorView::UpdateValues() {
  FFilling = true;
  for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
    TInspectorRow* row = RowOf(*it);
    if (!row) continue;
    const QString value = ToQString(row->Editor->GetValue());
    if (IsSetMember(*row)) (*it)->setCheckState(1, value == QStringLiteral("True") ? Qt::Checked : Qt::Unchecked);
    else (*it)->setText(1, value);
  }
  FFilling = false;
}

void TInspectorView::ApplyLater(TInspectorRow* row, const std::string& text, QWidget* field) {
  // The QPointer becomes null if the editor is destroyed before the timer fires; ShowValueIn then
  // does nothing.
  QTimer::singleShot(0, this, [this, row, text, field = QPointer<QWidget>(field), generation = FGeneration] {
    if (generation != FGeneration) return;  // the rows were rebuilt meanwhile
    ApplyText(row, text);
    ShowValueIn(field, *row);
  });
}

void TInspectorView::EditLater(TInspectorRow* row, QWidget* field) {
  QTimer::singleShot(0, this, [this, row, field = QPointer<QWidget>(field), generation = FGeneration] {
    if (generation != FGeneration) return;
    RunDialog(row);
    ShowValueIn(field, *row);
  });
}

// Shows the editor's value after the set, which may differ from the typed text, for example when
// SetValue refused it; a combo's "applied" is updated so closing does not apply again.
void TInspectorView::ShowValueIn(QWidget* field, TInspectorRow& row) {
  if (!field) return;
  const QString value = ToQString(row.Editor->GetValue());
  if (auto* combo = qobject_cast<QComboBox*>(field)) {
    combo->setCurrentText(value);
    combo->setProperty("applied", value);
  } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
    line->setText(value);
  } else if (auto* label = qobject_cast<QLabel*>(field)) {
    label->setText(value);
  }
}

void TInspectorView::ApplyText(TInspectorRow* row, const std::string& text) {
  try {
    // A rejected value is reported, but the values are still redisplayed and OnChanged still runs.
    row->Editor->SetValue(text);
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
  UpdateValues();
  if (OnChanged) OnChanged();
}

void TInspectorView::RunDialog(TInspectorRow* row) {
  try {
    row->Editor->Edit();
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
  UpdateValues();
  if (OnChanged) OnChanged();
}

void TInspectorView::ReportError(const std::string& message) {
  QMessageBox::warning(this, QStringLiteral("Invalid property value"), ToQString(message));
}
