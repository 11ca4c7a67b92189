/*
 * The property inspector keeps a selector of the root and its components above two trees, one for
 * properties and one for events, both built from the same TInspectorRow vector. Each tree item
 * stores a raw pointer to its row (RowRole) and the row's path (PathRole). The delegates read that
 * pointer to build inline editors and to commit text. Edits pass through ApplyLater or EditLater,
 * which run on the event loop and are dropped if Refresh rebuilt the rows in the meantime
 * (FGeneration). FFilling marks changes the code makes to the widgets, so their signals are not
 * taken as user edits.
 */
#include "PropertyGrid.h"

#include <kelhead/core/Component.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/platform/QtInterop.h>

#include "MessageBoxes.h"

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
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kelhead {

namespace {

// Both roles sit above Qt::UserRole, so they do not clash with Qt's own roles. AddItems writes
// RowRole on column 1 and PathRole on column 0, and the readers use the same columns.
constexpr int RowRole = Qt::UserRole + 1;
constexpr int PathRole = Qt::UserRole + 2;

// A set member is a row whose editor is a TSetElementProperty. Such rows get a check box instead
// of an inline editor.
bool IsSetMember(const TInspectorRow& row) { return dynamic_cast<TSetElementProperty*>(row.Editor.get()) != nullptr; }

// Value cells: a line for numbers and strings, a list for enumerations,
// Booleans, colours and references, a "..." button for dialogs.
class TValueDelegate : public QStyledItemDelegate {
 public:
  TValueDelegate(TInspectorView* view) : QStyledItemDelegate(view), FView(view) {}

  // There is no editor for the name column, for items without a row, or for read-only rows without
  // a dialog. A read-only dialog row shows a label. A value-list row gets an editable combo that
  // never inserts typed text as an item. Every other row gets a line edit. The field is named
  // "value" so setModelData can find it inside the dialog wrapper.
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
      combo->setInsertPolicy(QComboBox::NoInsert);
      for (const std::string& v : row->Editor->GetValues()) combo->addItem(ToQString(v));
      combo->setCurrentText(ToQString(row->Editor->GetValue()));
      TInspectorView* view = FView;
      // activated fires only on a user's choice, not on the setCurrentText call above, so filling
      // the combo applies nothing.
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
    // Without a dialog the bare field is the editor. Otherwise the field and a "..." button go
    // side by side in a margin-free box.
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
    // row is captured as a raw pointer. EditLater's generation check keeps a rebuilt row list from
    // being touched through it.
    QObject::connect(button, &QToolButton::clicked, button, [view, row, field] { view->EditLater(row, field); });
    layout->addWidget(button);
    // The box fills its own background, so the item's painted value does not show behind the field
    // and button.
    box->setAutoFillBackground(true);
    box->setFocusProxy(field);  // typing goes to the field, not the tree
    return box;
  }

  // Does nothing: each editor already took its value from row->Editor in createEditor, so a model
  // update while the editor is open leaves typed text alone.
  void setEditorData(QWidget*, const QModelIndex&) const override {}

  // Rows as tall as the tallest inline editor (a list, a line, a "..."
  // button) in the tree's font, so that none is clipped at any font size.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), EditorHeight(option.font)));
    return size;
  }

  // Finds the "value" field, either the editor itself or the field inside the dialog wrapper. A
  // label (a read-only dialog row) yields no text, and nothing is applied. Text equal to the
  // combo's "applied" mark, or to the editor's current value, is dropped, so closing an unchanged
  // editor never calls SetValue or OnChanged. Example: picking "clRed" from the list applies it
  // and marks "clRed"; closing the combo then finds the mark and applies nothing.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    TInspectorRow* row = Row(index);
    if (!row || (row->Editor->GetAttributes() & paReadOnly)) return;
    QWidget* field =
        editor->objectName() == QStringLiteral("value") ? editor : editor->findChild<QWidget*>(QStringLiteral("value"));
    std::string text;
    if (auto* combo = qobject_cast<QComboBox*>(field))
      text = FromQString(combo->currentText());
    else if (auto* line = qobject_cast<QLineEdit*>(field))
      text = FromQString(line->text());
    else
      return;
    // Leaving a field unchanged is no edit, and a list choice was applied already.
    if (field->property("applied").toString() == ToQString(text)) return;
    if (text != row->Editor->GetValue()) FView->ApplyLater(row, text, nullptr);
  }

 private:
  TInspectorRow* Row(const QModelIndex& index) const {
    // AddItems stored the pointer as a quintptr. It stays valid only until Refresh clears FRows.
    return reinterpret_cast<TInspectorRow*>(index.data(RowRole).value<quintptr>());
  }
  int EditorHeight(const QFont& font) const {
    if (FMeasured && font == FMeasuredFont) return FEditorHeight;
    QComboBox combo;
    combo.setEditable(true);
    combo.setFont(font);
    QLineEdit line;
    line.setFont(font);
    QToolButton button;
    button.setFont(font);
    button.setText(QStringLiteral("..."));
    FEditorHeight = std::max({combo.sizeHint().height(), line.sizeHint().height(), button.sizeHint().height()});
    FMeasuredFont = font;
    FMeasured = true;
    return FEditorHeight;
  }
  TInspectorView* FView;
  mutable bool FMeasured = false;
  mutable QFont FMeasuredFont;
  mutable int FEditorHeight = 0;
};

// Property names are not edited.
class TNameDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

}  // namespace

// The selector and the By name box share one row above the tabbed trees. Both trees get the same
// delegates through SetUpTree, and the event tree then renames its headers.
TInspectorView::TInspectorView(QWidget* parent)
    : QWidget(parent),
      FSelector(new QComboBox),
      FByName(new QCheckBox(QStringLiteral("By name"))),
      FPages(new QTabWidget),
      FTree(new QTreeWidget),
      FEventTree(new QTreeWidget) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  top->addWidget(FSelector, 1);
  top->addWidget(FByName);
  layout->addLayout(top);
  // The page tabs go below, so the properties start right under the selector.
  FPages->setTabPosition(QTabWidget::South);
  FPages->setDocumentMode(true);
  FPages->addTab(FTree, QStringLiteral("Properties"));
  FPages->addTab(FEventTree, QStringLiteral("Events"));
  layout->addWidget(FPages, 1);
  FSelector->setObjectName(QStringLiteral("componentSelector"));
  FTree->setObjectName(QStringLiteral("inspector"));
  FEventTree->setObjectName(QStringLiteral("events"));
  SetUpTree(FTree);
  SetUpTree(FEventTree);
  FEventTree->setHeaderLabels({QStringLiteral("Event"), QStringLiteral("Handler")});
  setMinimumWidth(300);

  // The item data holds a component's name, which is resolved again when the item is chosen. The
  // root is matched by its own name and other components through FindComponent. Nothing happens
  // while filling, without a root, or when the name no longer resolves.
  connect(FSelector, &QComboBox::activated, this, [this](int index) {
    if (FFilling || !FRoot) return;
    const std::string name = FromQString(FSelector->itemData(index).toString());
    TComponent* c = name == FRoot->Name() ? FRoot : FRoot->FindComponent(name);
    if (!c) return;
    SetComponent(c);
    if (OnSelect) OnSelect(c);
  });
  // Toggling By name rebuilds every row, and BuildInspectorRows receives the new flag.
  connect(FByName, &QCheckBox::toggled, this, [this] { Refresh(); });
}

void TInspectorView::SetUpTree(QTreeWidget* tree) {
  tree->setColumnCount(2);
  tree->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
  // The name column starts 150 pixels wide and can be dragged.
  tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  tree->header()->resizeSection(0, 150);
  tree->setItemDelegateForColumn(0, new TNameDelegate(this));
  tree->setItemDelegateForColumn(1, new TValueDelegate(this));
  tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                        QAbstractItemView::EditKeyPressed);
  tree->setAlternatingRowColors(true);
  // The current row's value opens for editing, whichever column was clicked.
  connect(tree, &QTreeWidget::currentItemChanged, this, [this, tree](QTreeWidgetItem* item) {
    // FFilling keeps Refresh's restoring of the current row from opening an editor, and only
    // editable items open one.
    if (!FFilling && item && (item->flags() & Qt::ItemIsEditable)) tree->editItem(item, 1);
  });
  // Set members are check boxes.
  connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // Only column-1 changes made by the user count. AddItems and UpdateValues set check states
    // while FFilling is set, and text changes are filtered out by IsSetMember.
    if (FFilling || column != 1) return;
    TInspectorRow* row = RowOf(item);
    if (!row || !IsSetMember(*row)) return;
    // The strings "True" and "False" are the same ones AddItems and UpdateValues compare against.
    ApplyLater(row, item->checkState(1) == Qt::Checked ? "True" : "False", nullptr);
  });
}

TInspectorRow* TInspectorView::RowOf(const QTreeWidgetItem* item) const {
  return item ? reinterpret_cast<TInspectorRow*>(item->data(1, RowRole).value<quintptr>()) : nullptr;
}

void TInspectorView::SetRoot(TComponent* root) {
  FRoot = root;
  FListFilled = false;  // another form, or one that lost components
  FComponent = root;
  Refresh();
}

void TInspectorView::SetComponent(TComponent* component) {
  // For the same component nothing happens, so the current row and any open editor stay.
  if (component == FComponent) return;
  FComponent = component;
  // The current item is cleared first, so Refresh carries no current-row path over from the
  // previous component.
  FTree->setCurrentItem(nullptr);
  Refresh();
}

// Only the selector is refilled, so FRows and the items pointing into it stay valid for callers
// such as ApplyText.
void TInspectorView::RefreshComponentList() {
  FFilling = true;
  FillSelector();
  FFilling = false;
}

// Index 0 holds the root, followed by FRoot->Components() in order. If the components listed
// before are still a prefix of the current list, only the new tail is appended. Any other change
// (a new root, a removal, a reordering) clears the selector and rebuilds it from the root.
// Example: listed [A,B] and now [A,B,C] gives one addItem, for C at index 3; now [A,C] rebuilds
// all three entries.
void TInspectorView::FillSelector() {
  auto entry = [](TComponent* c) { return ToQString(c->Name() + ": " + c->ClassInfo().Name); };
  const auto add = [&](TComponent* c) {
    FListIndex[c] = FSelector->count();
    FSelector->addItem(entry(c), ToQString(c->Name()));
  };
  const std::vector<TComponent*>* components = FRoot ? &FRoot->Components() : nullptr;
  // std::equal reads FListed.size() elements of components, which the size test ensures exist.
  const bool grew = FListFilled && components && components->size() >= FListed.size() &&
                    std::equal(FListed.begin(), FListed.end(), components->begin());
  if (!grew) {
    FSelector->clear();
    FListed.clear();
    FListIndex.clear();
    // FListFilled records whether there is a list to grow; SetRoot clears it to force a rebuild.
    FListFilled = FRoot != nullptr;
    // Returning here also keeps the loop below from dereferencing a null components pointer.
    if (!FRoot) return;
    add(FRoot);
  }
  for (std::size_t i = FListed.size(); i < components->size(); ++i) {
    add((*components)[i]);
    FListed.push_back((*components)[i]);
  }
  // Only the root and the shown component can have been renamed since.
  for (TComponent* c : {FRoot, FComponent}) {
    const auto at = c ? FListIndex.find(c) : FListIndex.end();
    if (at == FListIndex.end()) continue;
    if (FSelector->itemText(at->second) != entry(c)) {
      FSelector->setItemText(at->second, entry(c));
      FSelector->setItemData(at->second, ToQString(c->Name()));
    }
  }
  const auto current = FComponent ? FListIndex.find(FComponent) : FListIndex.end();
  // An index of -1 leaves the selector blank when the shown component is not listed.
  FSelector->setCurrentIndex(current == FListIndex.end() ? -1 : current->second);
}

// At the top level, each row goes to the tree matching events, and children follow their group
// whatever their kind. Every item holds its row's address, so FRows must not change while items
// exist. Refresh clears the items before FRows and builds FRows before adding items.
void TInspectorView::AddItems(std::vector<TInspectorRow>& rows, QTreeWidgetItem* parent, QTreeWidget* tree,
                              bool events) {
  for (TInspectorRow& row : rows) {
    if (!parent && IsEventRow(row) != events) continue;
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, ToQString(row.Editor->GetName()));
    item->setData(1, RowRole, QVariant::fromValue(quintptr(&row)));
    item->setData(0, PathRole, ToQString(row.Path));
    const TPropertyAttributes attributes = row.Editor->GetAttributes();
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsSetMember(row)) {
      item->setFlags(flags | Qt::ItemIsUserCheckable);
      item->setCheckState(1, row.Editor->GetValue() == "True" ? Qt::Checked : Qt::Unchecked);
    } else {
      // A read-only row stays editable when it has a dialog, so its "..." button can be reached.
      if (!(attributes & paReadOnly) || (attributes & paDialog)) flags |= Qt::ItemIsEditable;
      item->setFlags(flags);
      item->setText(1, ToQString(row.Editor->GetValue()));
    }
    // A read-only row without a dialog shows its value in the palette's Dark colour.
    if (attributes & paReadOnly && !(attributes & paDialog)) item->setForeground(1, palette().color(QPalette::Dark));
    AddItems(row.Children, item, tree, events);
  }
}

// FGeneration is bumped first, so any ApplyLater or EditLater still queued with the old rows'
// pointers does nothing. Each page's expanded paths, current path and scroll value are saved,
// FRows is rebuilt, and the saved state is restored by matching PathRole; paths missing from the
// new rows are simply lost. If BuildInspectorRows throws, the error is reported and both pages
// stay empty.
void TInspectorView::Refresh() {
  ++FGeneration;
  // What to keep in each page: the expanded groups, the current row and the
  // scroll position.
  struct TKept {
    QSet<QString> Expanded;
    QString Current;
    int Scroll = 0;
  };
  const QTreeWidget* trees[] = {FTree, FEventTree};
  TKept kept[2];
  for (int i = 0; i < 2; ++i) {
    // The const_cast is needed because QTreeWidgetItemIterator takes a non-const tree.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(trees[i])); *it; ++it)
      if ((*it)->isExpanded()) kept[i].Expanded.insert((*it)->data(0, PathRole).toString());
    if (trees[i]->currentItem()) kept[i].Current = trees[i]->currentItem()->data(0, PathRole).toString();
    kept[i].Scroll = trees[i]->verticalScrollBar()->value();
  }

  FFilling = true;
  FillSelector();
  FTree->clear();
  FEventTree->clear();
  FRows.clear();
  if (FComponent) {
    try {
      FRows = BuildInspectorRows(FComponent, FRoot, FByName->isChecked());
    } catch (const std::exception& e) {
      ReportError(e.what());
    }
    AddItems(FRows, nullptr, FTree, false);
    AddItems(FRows, nullptr, FEventTree, true);
  }
  for (int i = 0; i < 2; ++i) {
    QTreeWidget* tree = i == 0 ? FTree : FEventTree;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      const QString path = (*it)->data(0, PathRole).toString();
      if (kept[i].Expanded.contains(path)) (*it)->setExpanded(true);
      // NoUpdate makes the item current without changing the selection.
      if (path == kept[i].Current) tree->setCurrentItem(*it, 1, QItemSelectionModel::NoUpdate);
    }
    tree->verticalScrollBar()->setValue(kept[i].Scroll);
  }
  FFilling = false;
}

// Walks every item of both trees and rewrites only column 1 from each row's editor. Set members
// get new check states; the itemChanged this fires is ignored because FFilling is set.
void TInspectorView::UpdateValues() {
  FFilling = true;
  for (QTreeWidget* tree : {FTree, FEventTree})
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      TInspectorRow* row = RowOf(*it);
      if (!row) continue;
      const QString value = ToQString(row->Editor->GetValue());
      if (IsSetMember(*row))
        (*it)->setCheckState(1, value == QStringLiteral("True") ? Qt::Checked : Qt::Unchecked);
      else
        (*it)->setText(1, value);
    }
  FFilling = false;
}

void TInspectorView::ApplyLater(TInspectorRow* row, const std::string& text, QWidget* field) {
  // text is copied into the lambda. field is held by a QPointer, so an editor destroyed before the
  // timer fires reads as null. generation records which row list row belongs to.
  QTimer::singleShot(0, this, [this, row, text, field = QPointer<QWidget>(field), generation = FGeneration] {
    if (generation != FGeneration) return;  // the rows were rebuilt meanwhile
    ApplyText(row, text);
    // ApplyText never rebuilds FRows (it only calls UpdateValues and RefreshComponentList), so row
    // is still valid here.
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

// A null field (never given, or since destroyed) is skipped. For a combo, the "applied" mark is
// reset to the shown value, so closing the combo afterwards commits nothing.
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

// The steps after the try run whether SetValue succeeded or threw, so the cells always show the
// value the editor kept.
void TInspectorView::ApplyText(TInspectorRow* row, const std::string& text) {
  try {
    row->Editor->SetValue(text);
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
  SizeEditedToContent(FComponent);
  UpdateValues();
  RefreshComponentList();  // a rename shows there too
  if (OnChanged) OnChanged();
}

// The same sequence as ApplyText, except that the selector list is not refreshed.
void TInspectorView::RunDialog(TInspectorRow* row) {
  try {
    row->Editor->Edit();
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
  SizeEditedToContent(FComponent);
  UpdateValues();
  if (OnChanged) OnChanged();
}

// OnRefused is told before the modal warning blocks.
void TInspectorView::ReportError(const std::string& message) {
  if (OnRefused) OnRefused(message);
  Warning(this, QStringLiteral("Invalid property value"), ToQString(message));
}

}  // namespace kelhead
