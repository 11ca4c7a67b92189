/*
 * Runs the designer's main window: menus and toolbars are built from a command table, and the
 * surface's and inspector's callbacks are wired to window methods. Edits go through AfterChange,
 * which rewrites the form's stored text, records it in the undo history, updates the title and
 * posts a recovery copy to a writer that works off the input thread. Undo and redo rebuild the
 * whole document from a recorded text and reselect components by name. Each replacement of the
 * document goes through ShowDocument, which takes the old form off both views before it is
 * destroyed. The recovery keeper is reached only through Recovery(), which first lets the writer
 * finish what it was given.
 */
#include "DesignerWindow.h"

#include <kelhead/platform/QtInterop.h>
#include <kelhead/stored/FormText.h>
#include <kelhead/stored/FormWriter.h>

#include "DesignClipboard.h"
#include "DesignHitTest.h"
#include "DesignKeys.h"
#include "DesignPlace.h"
#include "DesignSurface.h"
#include "DesignerSettings.h"
#include "MessageBoxes.h"
#include "PropertyGrid.h"
#include "QtEditorDialogs.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <functional>

namespace kelhead {

namespace {

// Two file-dialog filters separated by ";;": stored forms as .txt first, then any file.
constexpr auto FormFilter = "Stored forms (*.txt);;All files (*)";

struct TAlignEntry {
  const char* Text;
  TAlignCommand Command;
};
// The Align menu in menu order; BuildMenus copies each command into its action's handler.
constexpr TAlignEntry AlignEntries[] = {
    {"&Left Edges", TAlignCommand::LeftEdges},
    {"&Right Edges", TAlignCommand::RightEdges},
    {"&Tops", TAlignCommand::Tops},
    {"&Bottoms", TAlignCommand::Bottoms},
    {"Horizontal &Centres", TAlignCommand::HorizontalCentres},
    {"&Vertical Centres", TAlignCommand::VerticalCentres},
    {"Same &Width", TAlignCommand::SameWidth},
    {"Same &Height", TAlignCommand::SameHeight},
};

}  // namespace

// Members are initialised in declaration order, so FRecovery is already constructed when the
// writer is given it; the three views get their parent later through addWidget and
// setCentralWidget.
TDesignerWindow::TDesignerWindow(std::unique_ptr<TDesignDocument> document)
    : FSplitter(new QSplitter),
      FSurface(new TDesignSurface(nullptr)),
      FInspector(new TInspectorView(nullptr)),
      FRecoveryWriter(std::make_unique<TRecoveryWriter>(FRecovery)) {
  // The grid is restored before any form is put on the surface.
  FSurface->SetGrid(SavedGridSize());
  // Shown on the window's own thread, later.
  FRecoveryWriter->OnWritten = [this](const TRecoveryWriter::TResult& result) {
    // Only a copy that was not kept, or an error, reaches the status bar; result is captured by
    // value because the queued call runs after this callback has returned.
    if (!result.Kept || !result.Error.empty())
      QMetaObject::invokeMethod(
          this, [this, result] { RecoveryWritten(result); }, Qt::QueuedConnection);
  };
  FSplitter->addWidget(FSurface);
  FSplitter->addWidget(FInspector);
  // On resize the surface takes all the extra room and the inspector keeps its width.
  FSplitter->setStretchFactor(0, 1);
  FSplitter->setStretchFactor(1, 0);
  setCentralWidget(FSplitter);

  // BuildMenus must come before anything that reaches UpdateSelectionActions (the view callbacks,
  // SetDocument), which dereferences FCut, FCopy, FDelete and FAddMenuItem.
  BuildMenus();
  WireViews();
  InstallQtEditorDialogs(this);
  // With no document nothing is opened in the keeper and the window starts without a form; the
  // recovery offer for this document is left to the caller.
  if (document) Recovery().Open(*document);
  SetDocument(std::move(document));
}

// The fixed commands of the menu bar, menu by menu in order; a command
// without text is a separator.
struct TDesignerWindow::TMenuCommand {
  // Adjacent commands with the same menu title share one menu.
  const char* Menu;
  const char* Text;
  QKeySequence Shortcut;
  std::function<void(TDesignerWindow&)> Run;
  // BuildMenus stores the created action here so the window can enable and disable it later.
  QAction* TDesignerWindow::*Keep = nullptr;  // the member that keeps the action, if any
  bool OnToolBar = false;                     // also on the File toolbar
};

// Built once, on the first call; each handler takes the window as a parameter, so the one table
// serves any window.
const std::vector<TDesignerWindow::TMenuCommand>& TDesignerWindow::MenuCommands() {
  static const std::vector<TMenuCommand> commands = {
      {"&File", "&New", QKeySequence::New, [](TDesignerWindow& w) { w.NewForm(); }, nullptr, true},
      {"&File", "&Open...", QKeySequence::Open, [](TDesignerWindow& w) { w.Open(); }, nullptr, true},
      {"&File", "&Save", QKeySequence::Save, [](TDesignerWindow& w) { w.Save(); }, nullptr, true},
      {"&File", "Save &As...", QKeySequence(QStringLiteral("Ctrl+Shift+S")), [](TDesignerWindow& w) { w.SaveAs(); }},
      {"&File", "", {}, nullptr},
      {"&File", "&Quit", QKeySequence(QStringLiteral("Ctrl+Q")), [](TDesignerWindow& w) { w.close(); }},
      {"&Edit", "&Undo", QKeySequence(QStringLiteral("Ctrl+Z")), [](TDesignerWindow& w) { w.StepHistory(true); },
       &TDesignerWindow::FUndo},
      {"&Edit", "&Redo", QKeySequence(QStringLiteral("Ctrl+Shift+Z")), [](TDesignerWindow& w) { w.StepHistory(false); },
       &TDesignerWindow::FRedo},
      {"&Edit", "", {}, nullptr},
      {"&Edit", "Cu&t", QKeySequence::Cut, [](TDesignerWindow& w) { w.CutSelection(); }, &TDesignerWindow::FCut},
      {"&Edit", "&Copy", QKeySequence::Copy, [](TDesignerWindow& w) { w.CopySelection(); }, &TDesignerWindow::FCopy},
      {"&Edit", "&Paste", QKeySequence::Paste, [](TDesignerWindow& w) { w.Paste(); }},
      // Del on the design surface does the same; the menu also reaches menu items.
      {"&Edit", "&Delete", {}, [](TDesignerWindow& w) { w.DeleteSelected(); }, &TDesignerWindow::FDelete},
      {"&Edit", "Select &All", QKeySequence::SelectAll, [](TDesignerWindow& w) { w.SelectAll(); }},
      {"&Edit", "", {}, nullptr},
      {"&Edit", "&Grid Size...", {}, [](TDesignerWindow& w) { w.AskGridSize(); }},
  };
  return commands;
}

void TDesignerWindow::BuildMenus() {
  QToolBar* fileTools = nullptr;
  QMenu* menu = nullptr;
  QString menuTitle;
  for (const TMenuCommand& command : MenuCommands()) {
    // A new menu starts whenever the title changes, so a menu's commands must stay adjacent in the
    // table or its title appears twice.
    if (!menu || menuTitle != QString::fromUtf8(command.Menu)) {
      menuTitle = QString::fromUtf8(command.Menu);
      menu = menuBar()->addMenu(menuTitle);
    }
    // An empty text is a separator; its Run is never called.
    if (!*command.Text) {
      menu->addSeparator();
      continue;
    }
    // The window as context object drops the connection when the window goes; Run is copied so the
    // handler does not refer into the table.
    QAction* action = menu->addAction(QString::fromUtf8(command.Text), this, [this, run = command.Run] { run(*this); });
    // Delete and Grid Size have no shortcut and are left without one.
    if (!command.Shortcut.isEmpty()) action->setShortcut(command.Shortcut);
    if (command.Keep) this->*command.Keep = action;
    if (command.OnToolBar) {
      // The File toolbar is made only if some command asks for it.
      if (!fileTools) fileTools = new QToolBar(QStringLiteral("File"), this);
      fileTools->addAction(action);
    }
  }
  // Lines the selected controls up with the first one selected.
  QMenu* alignMenu = menuBar()->addMenu(QStringLiteral("&Align"));
  for (const TAlignEntry& entry : AlignEntries) {
    // Copied out of the entry so the handler captures the command's value.
    const TAlignCommand command = entry.Command;
    FAlignActions.push_back(
        alignMenu->addAction(QString::fromUtf8(entry.Text), this, [this, command] { AlignSelection(command); }));
  }
  // Added before the Components toolbar below, so the File tools come first.
  if (fileTools) addToolBar(fileTools);
  // The palette: choose a class, then click on the form where it goes.
  QMenu* insert = menuBar()->addMenu(QStringLiteral("&Insert"));
  QToolBar* palette = addToolBar(QStringLiteral("Components"));
  for (const TClassInfo* cls : PaletteClasses()) {
    QAction* place = insert->addAction(ToQString(cls->Name), this, [this, cls] {
      // This only arms the surface; the control itself arrives through OnPlaced.
      FSurface->SetPlacing(cls);
      statusBar()->showMessage(QStringLiteral("Click on the form to place a %1, or drag out its size (Escape: none)")
                                   .arg(ToQString(cls->Name)));
    });
    palette->addAction(place);
  }
  insert->addSeparator();
  // One action on both the Insert menu and the palette, enabled by UpdateSelectionActions.
  FAddMenuItem = insert->addAction(QStringLiteral("Menu &Item"), this, [this] { AddMenuItem(); });
  palette->addAction(FAddMenuItem);
}

// The surface and the inspector tell the window what the user did.
void TDesignerWindow::WireViews() {
  FSurface->OnSelect = [this] { SelectionChanged(); };
  // SelectionChanged is not called here: it would set the inspector to the surface's first
  // component, losing a menu item the inspector shows.
  FInspector->OnSelect = [this](TComponent* c) {
    FSurface->SetSelection(c);  // a menu item is not on the surface: the inspector keeps it alone
    UpdateSelectionActions();
  };
  // An edit in the inspector touches only the component it shows.
  FInspector->OnChanged = [this] { AfterChange({FInspector->Component()}); };
  FInspector->OnRefused = [this](const std::string& reason) { statusBar()->showMessage(ToQString(reason), 8000); };
  FSurface->OnChanged = [this] {
    // A move or resize changes properties the inspector is showing.
    FInspector->Refresh();
    AfterChange(FSurface->Selection());  // what was moved or resized
  };
  FSurface->OnPlaced = [this](TComponent* placed) {
    statusBar()->clearMessage();
    Select({placed});  // the inspector's component list shows it too
    AfterChange({placed});
  };
  FSurface->OnPlacingCancelled = [this] { statusBar()->clearMessage(); };
  FSurface->OnNote = [this](const std::string& note) { statusBar()->showMessage(ToQString(note), 8000); };
  FSurface->OnDelete = [this](const std::vector<TComponent*>& components) { DeleteComponents(components); };
}

// The form itself is left out, so Cut and Copy stay enabled for this selection.
void TDesignerWindow::SelectAll() {
  if (!FDocument) return;
  std::vector<TComponent*> all;
  for (TControl* c : FDocument->Form()->Controls()) all.push_back(c);
  for (TComponent* c : NonVisualComponents(*FDocument->Form())) all.push_back(c);
  Select(all);
}

void TDesignerWindow::AskGridSize() {
  bool ok = false;
  // The dialog limits the value to MinDesignGrid..MaxDesignGrid in steps of 1; ok is false on
  // Cancel, and then nothing changes or is saved.
  const int grid = QInputDialog::getInt(this, QStringLiteral("Grid size"),
                                        QStringLiteral("Moves, resizes and placements snap to a grid of this many "
                                                       "pixels (1: none; Alt places freely):"),
                                        FSurface->Grid(), MinDesignGrid, MaxDesignGrid, 1, &ok);
  if (!ok) return;
  FSurface->SetGrid(grid);
  SaveGridSize(grid);
}

TDesignerWindow::~TDesignerWindow() {
  FRecoveryWriter.reset();  // its last write done, before the window goes
  // Takes the form off the surface and inspector before FDocument destroys it.
  ShowDocument(nullptr);
}

void TDesignerWindow::ShowDocument(std::unique_ptr<TDesignDocument> document) {
  // The form's window sits on the surface: take it off before the form goes.
  FInspector->SetRoot(nullptr);
  // The old document is destroyed by the assignment below, so both views must let go of its form
  // first.
  FSurface->SetForm(nullptr);
  FDocument = std::move(document);
  TForm* form = FDocument ? FDocument->Form() : nullptr;
  FSurface->SetForm(form);
  FInspector->SetRoot(form);
  // AfterChange compares the form's name with this to see it renamed.
  FFormName = form ? form->Name() : std::string();
  // Refreshes the inspector and the actions for whatever selection the surface now holds.
  SelectionChanged();
}

void TDesignerWindow::Select(const std::vector<TComponent*>& components) {
  // The surface is told first, as SelectionChanged reads its selection back.
  FSurface->SetSelection(components);
  SelectionChanged();
}

void TDesignerWindow::SelectionChanged() {
  const std::vector<TComponent*>& selection = FSurface->Selection();
  // With several selected the inspector shows the first, the one the align commands line the
  // others up with.
  FInspector->SetComponent(selection.empty() ? nullptr : selection.front());
  UpdateSelectionActions();
}

void TDesignerWindow::UpdateSelectionActions() {
  const std::vector<TComponent*>& selection = FSurface->Selection();
  // A selection led by the form, such as the one DeleteComponents leaves, turns Cut and Copy off.
  const bool some = FDocument && !selection.empty() && selection.front() != FDocument->Form();
  FCut->setEnabled(some);
  FCopy->setEnabled(some);
  TComponent* shown = FInspector->Component();
  const bool menu = dynamic_cast<TPopupMenu*>(shown) || dynamic_cast<TMenuItem*>(shown);
  // Delete also serves a menu item the inspector shows while the surface has nothing selected; Add
  // Menu Item needs a popup menu or a menu item shown.
  FDelete->setEnabled(some || dynamic_cast<TMenuItem*>(shown));
  FAddMenuItem->setEnabled(menu);
  // Only controls count: two non-visual components leave the align commands off.
  const bool several = FSurface->SelectedControls().size() > 1;
  for (QAction* action : FAlignActions) action->setEnabled(several);
}

void TDesignerWindow::DeleteSelected() {
  // The inspector's menu item comes first, since it is never part of the surface's selection.
  if (auto* item = dynamic_cast<TMenuItem*>(FInspector->Component())) return DeleteComponents({item});
  DeleteComponents(FSurface->Selection());
}

void TDesignerWindow::AddMenuItem() {
  TComponent* shown = FInspector->Component();
  // Qualified to call the free function rather than this member; a null result leaves everything
  // as it was.
  TMenuItem* added = FDocument && shown ? kelhead::AddMenuItem(*FDocument->Form(), *shown) : nullptr;
  if (!added) return;
  FInspector->SetComponent(added);  // its component list shows it too
  FSurface->SetSelection(added);    // not on the surface: Cut and Copy have nothing to take
  UpdateSelectionActions();
  AfterChange({added});
}

void TDesignerWindow::DeleteComponents(const std::vector<TComponent*>& components) {
  if (!FDocument) return;
  // Copied because the caller may pass the surface's own selection, which Select below replaces.
  std::vector<TComponent*> victims = components;
  // The form is never deleted: a selection of just the form ends here with nothing done.
  std::erase(victims, static_cast<TComponent*>(FDocument->Form()));
  if (victims.empty()) return;
  // Nothing may point at them when they go: no drag, and the form selected.
  FSurface->CancelDrag();
  Select({FDocument->Form()});
  DeleteDesigned(victims);
  FInspector->SetRoot(FDocument->Form());  // the component list lost them
  AfterChange({});                         // the text drops them and writes again what held or named them
}

bool TDesignerWindow::CopySelection() {
  if (!FDocument) return false;
  std::string text;
  try {
    // CopiedText may throw; the failure is shown and nothing reaches the clipboard.
    text = CopiedText(*FDocument->Form(), FSurface->Selection());
  } catch (const std::exception& e) {
    statusBar()->showMessage(QStringLiteral("Cannot copy: ") + ToQString(e.what()), 8000);
    return false;
  }
  // An empty text returns false, so Cut deletes nothing.
  if (text.empty()) return false;
  QGuiApplication::clipboard()->setText(ToQString(text));
  return true;
}

void TDesignerWindow::CutSelection() {
  // Deletes only what reached the clipboard, so a failed copy loses nothing.
  if (CopySelection()) DeleteComponents(FSurface->Selection());
}

void TDesignerWindow::Paste() {
  if (!FDocument) return;
  const std::string text = FromQString(QGuiApplication::clipboard()->text());
  // An empty clipboard pastes nothing and shows no message.
  if (text.empty()) return;
  TForm* form = FDocument->Form();
  // Onto a lone selected panel, beside the selected controls, else onto the form.
  const std::vector<TControl*> controls = FSurface->SelectedControls();
  TWinControl* parent = form;
  // One selected control: its container (a panel itself); several: the container of the first
  // one's parent. ContainerFor may give null, and the form is used then.
  if (controls.size() == 1)
    parent = ContainerFor(controls.front());
  else if (!controls.empty() && controls.front()->Parent())
    parent = ContainerFor(controls.front()->Parent());
  std::vector<TComponent*> pasted;
  try {
    // Text that is not stored components makes PasteText throw; the form is left as it was.
    pasted = PasteText(*form, parent ? *parent : *form, text);
  } catch (const std::exception& e) {
    statusBar()->showMessage(QStringLiteral("Nothing pasted: the clipboard holds no components (") +
                                 ToQString(e.what()) + QStringLiteral(")"),
                             8000);
    return;
  }
  if (pasted.empty()) return;
  // The surface learns of the new controls before they are selected.
  FSurface->ControlsAdded();
  Select(pasted);  // the inspector's component list shows them too
  AfterChange(pasted);
}

void TDesignerWindow::AlignSelection(TAlignCommand command) {
  const std::vector<TControl*> controls = FSurface->SelectedControls();
  if (!FDocument || controls.size() < 2) return;
  const std::string note = AlignControls(*FDocument->Form(), controls, command);
  FInspector->Refresh();
  // The range constructor turns the controls into the component list AfterChange takes.
  AfterChange({controls.begin(), controls.end()});
  // The note is shown after the change is recorded, so the title and history are already up to
  // date.
  if (!note.empty()) statusBar()->showMessage(ToQString(note), 8000);
}

void TDesignerWindow::OpenDocument(std::unique_ptr<TDesignDocument> document) {
  // The document going was saved or its changes discarded (MayDiscard asked):
  // its copy goes, and the copy left for this one is looked at before any change.
  Recovery().Open(*document);
  // The history is reset for this document before the offer, and a restore then replaces it again.
  SetDocument(std::move(document));
  OfferRecovery();
}

void TDesignerWindow::SetDocument(std::unique_ptr<TDesignDocument> document) {
  ShowDocument(std::move(document));
  TForm* form = FDocument ? FDocument->Form() : nullptr;
  // Room for the whole form beside an inspector of useful width, for the
  // first form; once shown, the window keeps the size it has (a new or
  // another form scrolls in it), as the user may have chosen it.
  if (!isVisible()) {
    // Example: a 640 by 480 form gives a 700 by 560 surface and a 1120 by 660 window; a form 2000
    // wide is held to a 1000-wide surface; no form gives 400 by 400 and 820 by 500.
    const int surfaceWidth = std::clamp(form ? form->Width() + 60 : 400, 400, 1000);
    const int surfaceHeight = std::clamp(form ? form->Height() + 80 : 400, 400, 800);
    FSplitter->setSizes({surfaceWidth, 420});
    resize(surfaceWidth + 420, surfaceHeight + 100);
  }
  // The form's first stored text starts the new history, so the first undo comes back to it.
  FHistory.Reset(FFormText.Reset(form));
  UpdateHistoryActions();
  UpdateTitle();
}

void TDesignerWindow::StepHistory(bool back) {
  if (!FDocument || !(back ? FHistory.CanUndo() : FHistory.CanRedo())) return;
  // A reference into the history; on failure the step is reversed below.
  const std::string& state = back ? FHistory.Undo() : FHistory.Redo();
  std::vector<std::string> selectedNames;
  // Names, not pointers, are kept: the pointers die with the document replaced below.
  for (const TComponent* c : FSurface->Selection()) selectedNames.push_back(c->Name());
  std::unique_ptr<TDesignDocument> replaced;
  try {
    replaced = TDesignDocument::Recovered(*FDocument, state, FDocument->DisplayName());
  } catch (const std::exception& e) {
    // A state the writer wrote and the reader refuses: stay where we were.
    back ? FHistory.Redo() : FHistory.Undo();
    Critical(this, back ? QStringLiteral("Cannot undo") : QStringLiteral("Cannot redo"), ToQString(e.what()));
    return;
  }
  // ShowDocument rather than SetDocument, so the history is kept.
  ShowDocument(std::move(replaced));
  try {
    FFormText.Reset(FDocument->Form());
  } catch (const std::exception&) {
    // The state was written once: the next change writes it whole again and says why not.
  }
  std::vector<TComponent*> again;
  for (const std::string& name : selectedNames)
    if (TComponent* c = name.empty() ? nullptr : FDocument->FindComponent(name)) again.push_back(c);
  Select(again);
  UpdateHistoryActions();
  // Compared with the saved file, so undoing back to it clears the title's mark.
  const bool modified = FDocument->Modified(state);
  UpdateTitle(modified);
  // The recovery copy follows the state stepped to; with no changes left the writer removes it.
  KeepRecoveryCopy(state, modified);
}

void TDesignerWindow::UpdateHistoryActions() {
  FUndo->setEnabled(FHistory.CanUndo());
  FRedo->setEnabled(FHistory.CanRedo());
}

void TDesignerWindow::AfterChange(const std::vector<TComponent*>& changed) {
  // The surface is redrawn even when recording the change fails below.
  FSurface->Refresh();
  // Stays empty with no document or after an exception: the title then uses the document's own
  // flag and no recovery copy is posted.
  std::optional<bool> modified;
  try {
    if (FDocument) {
      std::vector<TComponent*> touched = changed;
      if (FDocument->Form()->Name() != FFormName) {
        // Told the old name before FFormName moves on; the form is then added to touched so its
        // text is written again.
        FDocument->Form()->FormRenamed(FFormName);
        FFormName = FDocument->Form()->Name();
        FInspector->RefreshComponentList();  // it names the class
        touched.push_back(FDocument->Form());
      }
      const std::string& text = FFormText.Update(touched);
      modified = FDocument->Modified(text);
      // Undo and Redo are updated only when Record reports it took the text.
      if (FHistory.Record(text)) UpdateHistoryActions();
    }
  } catch (const std::exception& e) {
    statusBar()->showMessage(ToQString(e.what()), 8000);
  }
  UpdateTitle(modified);
  // Text() is the text just updated above.
  if (modified) KeepRecoveryCopy(FFormText.Text(), *modified);
}

void TDesignerWindow::KeepRecoveryCopy(const std::string& formText, bool modified) {
  // Post returns at once; the outcome comes back through OnWritten.
  if (FDocument) FRecoveryWriter->Post(formText, modified);
}

void TDesignerWindow::RecoveryWritten(const TRecoveryWriter::TResult& result) {
  // An error outranks a copy not kept.
  if (!result.Error.empty())
    statusBar()->showMessage(ToQString(result.Error), 8000);
  else if (!result.Kept && FDocument)
    statusBar()->showMessage(QStringLiteral("No recovery copy kept: the one of %1 is another designer's")
                                 .arg(ToQString(FDocument->DisplayName())),
                             8000);
}

// Through Recovery(), so pending writes finish before the copy goes.
void TDesignerWindow::ForgetRecoveryCopy() { Recovery().Forget(); }

void TDesignerWindow::OfferRecovery() {
  const TRecoveryKeeper::TOpened opened = Recovery().Opened();
  // No copy left for this document: nothing is asked.
  if (!FDocument || !opened.Copy) return;
  const QString name = ToQString(FDocument->DisplayName());
  // Another designer still running owns the copy: it is reported with that process's id, not
  // offered.
  if (opened.Offer == TRecoveryOffer::InUse) {
    statusBar()->showMessage(QStringLiteral("%1 is open in another designer (process %2), which keeps its recovery "
                                            "copy; this one keeps none while it does")
                                 .arg(name)
                                 .arg(opened.Copy->Writer.Pid));
    return;
  }
  // Any other offer state passes quietly.
  if (opened.Offer != TRecoveryOffer::Offer) return;
  QString question = QStringLiteral(
                         "The designer ended without saving %1. A recovery copy holds the changes it "
                         "had made, perhaps but the last one.")
                         .arg(name);
  if (opened.DocumentNewer)
    question += QStringLiteral(
        "\n\nThe form was saved after that copy was written: restoring replaces what "
        "was saved then.");
  question += QStringLiteral("\n\nRestore them? (No deletes the recovery copy.)");
  if (Question(this, QStringLiteral("Restore unsaved changes"), question, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes) != QMessageBox::Yes)
    return Recovery().Decline();
  std::unique_ptr<TDesignDocument> restored;
  try {
    restored = TDesignDocument::Recovered(*FDocument, opened.Copy->Text, Recovery().Path());
  } catch (const std::exception& e) {
    // On failure the copy is set aside; an empty result means it stays at its usual path, which is
    // then named.
    const std::string aside = Recovery().SetAside();
    Critical(this, QStringLiteral("Cannot restore"),
             ToQString(e.what()) + QStringLiteral("\n\nThe recovery copy is kept as ") +
                 PathToQString(aside.empty() ? Recovery().Path() : aside));
    return;
  }
  // SetDocument starts a fresh history, so undo cannot step back before the restore.
  SetDocument(std::move(restored));
  // The copy now stands for this session's changes.
  try {
    // Given the restored form's text, so the copy stands for this session from now on.
    Recovery().Restore(FFormText.Text());
    statusBar()->showMessage(QStringLiteral("Restored unsaved changes"), 4000);
  } catch (const std::exception& e) {
    statusBar()->showMessage(QStringLiteral("Restored unsaved changes; ") + ToQString(e.what()), 8000);
  }
}

void TDesignerWindow::UpdateTitle(std::optional<bool> modified) {
  QString title = QStringLiteral("kelhead-designer");
  if (FDocument) {
    title = ToQString(FDocument->DisplayName()) + QStringLiteral(" - ") + title;
    // A known modified flag is used as given; otherwise the document is asked. A modified document
    // reads "*<name> - kelhead-designer".
    if (modified ? *modified : FDocument->Modified()) title.prepend(QStringLiteral("*"));
  }
  setWindowTitle(title);
}

void TDesignerWindow::NewForm() {
  // Cancel, or a failed save, keeps the current document.
  if (!MayDiscard()) return;
  try {
    // A throw here leaves the current document shown, as OpenDocument is never reached.
    OpenDocument(TDesignDocument::NewForm());
  } catch (const std::exception& e) {
    Critical(this, QStringLiteral("Cannot start a new form"), ToQString(e.what()));
  }
}

void TDesignerWindow::Open() {
  if (!MayDiscard()) return;
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open form"), QString(), FormFilter);
  if (path.isEmpty()) return;
  // Each problem the reader could step over is put to the user once.
  TReadOptions options;
  // Returning true skips the problem; the default answer No stops reading.
  options.OnSkippable = [this](const EFormError& problem) {
    return Question(this, QStringLiteral("Problem in the form"),
                    ToQString(problem.what()) + QStringLiteral("\n\nSkip it and go on?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
  };
  try {
    std::unique_ptr<TDesignDocument> opened = TDesignDocument::OpenFile(PathFromQString(path), options);
    statusBar()->showMessage(QStringLiteral("Opened ") + path, 4000);
    // The old document is replaced only once reading has succeeded.
    OpenDocument(std::move(opened));
  } catch (const std::exception& e) {
    Critical(this, QStringLiteral("Cannot open form"), ToQString(e.what()));
  }
}

bool TDesignerWindow::Save() {
  // No document counts as saved, so closing and replacing go on.
  if (!FDocument) return true;
  // A form never saved needs a name first.
  if (FDocument->FileName().empty()) return SaveAs();
  try {
    FDocument->SaveAs(FDocument->FileName());
  } catch (const std::exception& e) {
    Critical(this, QStringLiteral("Cannot save form"), ToQString(e.what()));
    return false;
  }
  // Only after the file is written; a failed save leaves the recovery copy as it was.
  Recovery().Saved(*FDocument);
  statusBar()->showMessage(QStringLiteral("Saved ") + PathToQString(FDocument->FileName()), 4000);
  UpdateTitle();
  return true;
}

bool TDesignerWindow::SaveAs() {
  if (!FDocument) return true;
  QFileDialog dialog(this, QStringLiteral("Save form"), PathToQString(FDocument->FileName()), FormFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  // Cancel returns false, so MayDiscard refuses to drop the changes.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // A dialog that leaves the suffix to us did not ask about the name it gets.
  const QString chosen = dialog.selectedFiles().front();
  const QString path = PathToQString(WithFormExtension(PathFromQString(chosen)));
  // Asked only when the extension changed the chosen name and that file exists; the dialog itself
  // asked about the name it showed.
  if (path != chosen && QFileInfo::exists(path) &&
      Question(this, QStringLiteral("Save form"), QStringLiteral("%1 already exists. Replace it?").arg(path)) !=
          QMessageBox::Yes)
    return false;
  try {
    FDocument->SaveAs(PathFromQString(path));
  } catch (const std::exception& e) {
    Critical(this, QStringLiteral("Cannot save form"), ToQString(e.what()));
    return false;
  }
  // The copy was named after the old file; the next changes go to the new one's.
  Recovery().Saved(*FDocument);
  statusBar()->showMessage(QStringLiteral("Saved ") + path, 4000);
  UpdateTitle();
  return true;
}

bool TDesignerWindow::MayDiscard() {
  if (!FDocument || !FDocument->Modified()) return true;
  const auto answer =
      Question(this, QStringLiteral("Unsaved changes"),
               QStringLiteral("%1 has unsaved changes. Save them?").arg(ToQString(FDocument->DisplayName())),
               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  // Save's result decides: a failed or cancelled save keeps the document.
  if (answer == QMessageBox::Save) return Save();
  // Cancel, or closing the question, gives false.
  return answer == QMessageBox::Discard;
}

void TDesignerWindow::closeEvent(QCloseEvent* event) {
  if (!MayDiscard()) {
    event->ignore();
    return;
  }
  event->accept();
  // Only after the user saved or discarded, so changes left unsaved never lose their copy here.
  ForgetRecoveryCopy();
  // The framework keeps the application running without windows; the designer ends with its window.
  QCoreApplication::quit();
}

}  // namespace kelhead
