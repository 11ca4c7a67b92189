/*
 * Wires the design surface and the inspector together through their callbacks, so a selection made
 * in one reaches the other and every edit ends in AfterChange. AfterChange records the form's
 * written text in the history and restarts a single-shot timer that writes a recovery copy once
 * edits pause. Undo and redo build a whole new document from a recorded state and swap it in
 * through ShowDocument, which detaches the old form before the document holding it is destroyed.
 * SetDocument also resets the history, the recovery file and the window size. Open and closing ask
 * MayDiscard first, so a modified document goes only by the user's answer.
 */
#include "DesignerWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <algorithm>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "DesignKeys.h"
#include "DesignPlace.h"
#include "DesignSurface.h"
#include "stored/FormText.h"
#include "stored/FormWriter.h"
#include "PropertyGrid.h"
#include "platform/QtInterop.h"
#include "QtEditorDialogs.h"

namespace {

constexpr auto FormFilter = "Stored forms (*.txt);;All files (*)";

}  // namespace

TDesignerWindow::TDesignerWindow(std::unique_ptr<TDesignDocument> document)
    : FSplitter(new QSplitter),
      FSurface(new TDesignSurface(nullptr)),
      FInspector(new TInspectorView(nullptr)),
      FRecoveryTimer(new QTimer(this)) {
  // Single-shot, and every AfterChange restarts it, so a steady run of edits keeps postponing the
  // write until RecoveryDelayMs pass with no change.
  FRecoveryTimer->setSingleShot(true);
  FRecoveryTimer->setInterval(RecoveryDelayMs);
  connect(FRecoveryTimer, &QTimer::timeout, this, [this] { KeepRecoveryCopy(); });
  FSplitter->addWidget(FSurface);
  FSplitter->addWidget(FInspector);
  // The surface takes any extra width when the window grows; the inspector keeps its own.
  FSplitter->setStretchFactor(0, 1);
  FSplitter->setStretchFactor(1, 0);
  setCentralWidget(FSplitter);

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* open = file->addAction(QStringLiteral("&Open..."), this, [this] { Open(); });
  open->setShortcut(QKeySequence::Open);
  QAction* save = file->addAction(QStringLiteral("&Save"), this, [this] { Save(); });
  save->setShortcut(QKeySequence::Save);
  QAction* saveAs = file->addAction(QStringLiteral("Save &As..."), this, [this] { SaveAs(); });
  saveAs->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  file->addSeparator();
  QAction* quit = file->addAction(QStringLiteral("&Quit"), this, [this] { close(); });
  quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
  QMenu* editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
  FUndo = editMenu->addAction(QStringLiteral("&Undo"), this, [this] { StepHistory(true); });
  FUndo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
  FRedo = editMenu->addAction(QStringLiteral("&Redo"), this, [this] { StepHistory(false); });
  FRedo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
  QToolBar* tools = addToolBar(QStringLiteral("File"));
  tools->addAction(open);
  tools->addAction(save);
  // The palette: choose a class, then click on the form where it goes.
  QMenu* insert = menuBar()->addMenu(QStringLiteral("&Insert"));
  QToolBar* palette = addToolBar(QStringLiteral("Components"));
  // One action per palette class, shared by the Insert menu and the toolbar; it only arms the
  // surface, and the form's next click does the placing.
  for (const TClassInfo* cls : PaletteClasses()) {
    QAction* place = insert->addAction(ToQString(cls->Name), this, [this, cls] {
      FSurface->SetPlacing(cls);
      statusBar()->showMessage(QStringLiteral("Click on the form to place a %1").arg(ToQString(cls->Name)));
    });
    palette->addAction(place);
  }

  // The inspector's SetComponent does not call its own OnSelect, so a selection never bounces back
  // and forth between the two.
  FSurface->OnSelect = [this](TComponent* c) { FInspector->SetComponent(c); };
  FInspector->OnSelect = [this](TComponent* c) { FSurface->SetSelection(c); };
  FInspector->OnChanged = [this] { AfterChange(); };
  // A move or resize on the surface changes bounds the inspector shows, so its values are
  // refreshed before the change is recorded.
  FSurface->OnChanged = [this] {
    FInspector->Refresh();
    AfterChange();
  };
  // SetRoot rebuilds the component list but resets the inspector to the form, so the placed
  // component is selected again right after.
  FSurface->OnPlaced = [this](TComponent* placed) {
    statusBar()->clearMessage();
    FInspector->SetRoot(FDocument->Form());  // the component list gained one
    FInspector->SetComponent(placed);
    AfterChange();
  };
  FSurface->OnDelete = [this](TControl* control) {
    // Nothing may point at it when it goes: select the form first.
    Select(FDocument->Form());
    DeleteDesigned(control);
    FInspector->SetRoot(FDocument->Form());  // the component list lost one
    AfterChange();
  };
  InstallQtEditorDialogs(this);
  // FDocument is still empty here, so SetDocument has no recovery copy to forget.
  SetDocument(std::move(document));
}

// Detaches the form from the surface and the inspector before the document that owns it is
// destroyed.
TDesignerWindow::~TDesignerWindow() { ShowDocument(nullptr); }

// The order matters: the move assignment destroys the old document and its form, so the surface
// and the inspector must let go of them first.
void TDesignerWindow::ShowDocument(std::unique_ptr<TDesignDocument> document) {
  // The form's window sits on the surface: take it off before the form goes.
  FInspector->SetRoot(nullptr);
  FSurface->SetForm(nullptr);
  FDocument = std::move(document);
  TForm* form = FDocument ? FDocument->Form() : nullptr;
  FSurface->SetForm(form);
  FInspector->SetRoot(form);
}

void TDesignerWindow::Select(TComponent* component) {
  FSurface->SetSelection(component);
  FInspector->SetComponent(component);
}

void TDesignerWindow::SetDocument(std::unique_ptr<TDesignDocument> document) {
  // The document going was saved or its changes discarded (MayDiscard asked);
  // a restored one writes its copy again at once.
  if (FDocument) ForgetRecoveryCopy();
  ShowDocument(std::move(document));
  // The recovery copy is named after the document's file, so each document gets its own.
  FRecovery = FDocument ? std::make_unique<TRecoveryFile>(FDocument->FileName()) : nullptr;
  TForm* form = FDocument ? FDocument->Form() : nullptr;
  // Room for the whole form beside an inspector of useful width.
  const int surfaceWidth = std::clamp(form ? form->Width() + 60 : 400, 400, 1000);
  const int surfaceHeight = std::clamp(form ? form->Height() + 80 : 400, 400, 800);
  FSplitter->setSizes({surfaceWidth, 420});
  resize(surfaceWidth + 420, surfaceHeight + 100);
  // The first history state is the document as loaded, or an empty string when there is no form.
  FHistory.Reset(form ? WriteComponent(form) : std::string());
  UpdateHistoryActions();
  UpdateTitle();
}

// Undo and Redo move the history's position and return the state to show; if that state cannot be
// read, the step is taken back the other way.
void TDesignerWindow::StepHistory(bool back) {
  if (!FDocument || !(back ? FHistory.CanUndo() : FHistory.CanRedo())) return;
  const std::string& state = back ? FHistory.Undo() : FHistory.Redo();
  // The new document holds new component objects, so the selection is carried over by name, read
  // before ShowDocument destroys the old ones.
  const TComponent* selected = FInspector->Component();
  const std::string selectedName = selected ? selected->Name() : std::string();
  std::unique_ptr<TDesignDocument> replaced;
  try {
    replaced = TDesignDocument::Recovered(*FDocument, state, FDocument->DisplayName());
  } catch (const std::exception& e) {
    // A state the writer wrote and the reader refuses: stay where we were.
    back ? FHistory.Redo() : FHistory.Undo();
    QMessageBox::critical(this, back ? QStringLiteral("Cannot undo") : QStringLiteral("Cannot redo"),
                          ToQString(e.what()));
    return;
  }
  ShowDocument(std::move(replaced));
  // A component missing from that state leaves the inspector on the form, where SetRoot put it.
  if (TComponent* again = selectedName.empty() ? nullptr : FDocument->FindComponent(selectedName)) Select(again);
  UpdateHistoryActions();
  UpdateTitle();
  // The recovery copy then follows the state the user stepped to.
  FRecoveryTimer->start();
}

void TDesignerWindow::UpdateHistoryActions() {
  FUndo->setEnabled(FHistory.CanUndo());
  FRedo->setEnabled(FHistory.CanRedo());
}

// Actions are updated only when Record reports a new state; a failing write is shown for 8
// seconds, and the title and timer are updated anyway.
void TDesignerWindow::AfterChange() {
  FSurface->Refresh();
  try {
    if (FDocument && FHistory.Record(WriteComponent(FDocument->Form()))) UpdateHistoryActions();
  } catch (const std::exception& e) {
    statusBar()->showMessage(ToQString(e.what()), 8000);
  }
  UpdateTitle();
  FRecoveryTimer->start();  // again from now: written once changes pause
}

void TDesignerWindow::KeepRecoveryCopy() {
  if (!FDocument || !FRecovery) return;
  // An unmodified document has nothing to recover, so any copy is removed instead.
  if (!FDocument->Modified()) return FRecovery->Remove();
  try {
    FRecovery->Write(WriteComponent(FDocument->Form()));
  } catch (const std::exception& e) {
    statusBar()->showMessage(ToQString(e.what()), 8000);
  }
}

void TDesignerWindow::ForgetRecoveryCopy() {
  // Stopping the timer keeps a pending write from recreating the copy just removed.
  FRecoveryTimer->stop();
  if (FRecovery) FRecovery->Remove();
}

// Runs only if a copy exists; a copy equal to the form as written is removed without asking. If
// writing the current form fails, current stays empty and any non-empty copy counts as different.
void TDesignerWindow::OfferRecovery() {
  if (!FDocument || !FRecovery) return;
  const std::optional<TRecoveredCopy> copy = FRecovery->Read();
  if (!copy) return;
  std::string current;
  try {
    current = WriteComponent(FDocument->Form());
  } catch (const std::exception&) {
  }
  if (copy->Text == current) return FRecovery->Remove();  // nothing it would bring back
  const auto answer = QMessageBox::question(
      this, QStringLiteral("Restore unsaved changes"),
      QStringLiteral("The designer ended without saving %1. A recovery copy holds the changes it had "
                     "a few seconds before.\n\nRestore them?")
          .arg(ToQString(FDocument->DisplayName())),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  if (answer != QMessageBox::Yes) return FRecovery->Remove();
  std::unique_ptr<TDesignDocument> restored;
  try {
    // If the copy cannot be read, it stays on disk and its path is shown, so the changes are not
    // lost.
    restored = TDesignDocument::Recovered(*FDocument, copy->Text, FRecovery->Path());
  } catch (const std::exception& e) {
    QMessageBox::critical(this, QStringLiteral("Cannot restore"),
                          ToQString(e.what()) + QStringLiteral("\n\nThe recovery copy is kept at ") +
                              PathToQString(FRecovery->Path()));
    return;
  }
  // SetDocument removes the copy, since a document is already open; the call below writes it
  // again.
  SetDocument(std::move(restored));
  statusBar()->showMessage(QStringLiteral("Restored unsaved changes"), 4000);
  // Writes the copy again, or removes it if the restored document does not count as modified.
  KeepRecoveryCopy();  // the copy now stands for this session's changes
}

void TDesignerWindow::UpdateTitle() {
  QString title = QStringLiteral("kelhead-designer");
  if (FDocument) {
    title = ToQString(FDocument->DisplayName()) + QStringLiteral(" - ") + title;
    // For example, a modified document shown as Form1 gives "*Form1 - kelhead-designer".
    if (FDocument->Modified()) title.prepend(QStringLiteral("*"));
  }
  setWindowTitle(title);
}

void TDesignerWindow::Open() {
  // An empty path means the dialog was cancelled; the current document then stays as it was.
  if (!MayDiscard()) return;
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open form"), QString(), FormFilter);
  if (path.isEmpty()) return;
  // Each problem the reader could step over is put to the user once.
  TReadOptions options;
  // Defaults to No, so a problem the user does not answer stops the read.
  options.OnSkippable = [this](const EFormError& problem) {
    return QMessageBox::question(this, QStringLiteral("Problem in the form"),
                                 ToQString(problem.what()) + QStringLiteral("\n\nSkip it and go on?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
  };
  try {
    // SetDocument runs only once OpenFile has returned, so a failed read leaves the open document
    // untouched.
    SetDocument(TDesignDocument::OpenFile(PathFromQString(path), options));
    statusBar()->showMessage(QStringLiteral("Opened ") + path, 4000);
  } catch (const std::exception& e) {
    QMessageBox::critical(this, QStringLiteral("Cannot open form"), ToQString(e.what()));
  }
}

// MayDiscard uses the result: false, on failure or a cancelled Save As, keeps the document open.
// The recovery copy is removed only after a successful save.
bool TDesignerWindow::Save() {
  if (!FDocument) return true;
  if (FDocument->FileName().empty()) return SaveAs();
  try {
    FDocument->SaveAs(FDocument->FileName());
  } catch (const std::exception& e) {
    QMessageBox::critical(this, QStringLiteral("Cannot save form"), ToQString(e.what()));
    return false;
  }
  ForgetRecoveryCopy();
  statusBar()->showMessage(QStringLiteral("Saved ") + PathToQString(FDocument->FileName()), 4000);
  UpdateTitle();
  return true;
}

bool TDesignerWindow::SaveAs() {
  if (!FDocument) return true;
  QFileDialog dialog(this, QStringLiteral("Save form"), PathToQString(FDocument->FileName()), FormFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  // Returns false, as for a cancel, when the dialog is rejected or returns no file.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // A dialog that leaves the suffix to us did not ask about the name it gets.
  const QString chosen = dialog.selectedFiles().front();
  const QString path = PathToQString(WithFormExtension(PathFromQString(chosen)));
  // The dialog confirmed overwriting only the name it returned; when WithFormExtension changes
  // that name, an existing file under the new name is asked about here.
  if (path != chosen && QFileInfo::exists(path) &&
      QMessageBox::question(this, QStringLiteral("Save form"),
                            QStringLiteral("%1 already exists. Replace it?").arg(path)) != QMessageBox::Yes)
    return false;
  const std::string oldFileName = FDocument->FileName();
  try {
    FDocument->SaveAs(PathFromQString(path));
  } catch (const std::exception& e) {
    QMessageBox::critical(this, QStringLiteral("Cannot save form"), ToQString(e.what()));
    return false;
  }
  // The copy was named after the old file; the next changes go to the new one's.
  ForgetRecoveryCopy();
  // ForgetRecoveryCopy removed the old file's copy; a renamed document gets a copy named after its
  // new file.
  if (FDocument->FileName() != oldFileName) FRecovery = std::make_unique<TRecoveryFile>(FDocument->FileName());
  statusBar()->showMessage(QStringLiteral("Saved ") + path, 4000);
  UpdateTitle();
  return true;
}

// Returns true with no document or no changes; Save answers with the result of Save; Cancel, or
// closing the box, gives false.
bool TDesignerWindow::MayDiscard() {
  if (!FDocument || !FDocument->Modified()) return true;
  const auto answer = QMessageBox::question(
      this, QStringLiteral("Unsaved changes"),
      QStringLiteral("%1 has unsaved changes. Save them?").arg(ToQString(FDocument->DisplayName())),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) return Save();
  return answer == QMessageBox::Discard;
}

void TDesignerWindow::closeEvent(QCloseEvent* event) {
  if (!MayDiscard()) {
    // Ignoring the event keeps the window and the document open.
    event->ignore();
    return;
  }
  event->accept();
  // The user has saved or discarded the changes, so no recovery copy is left to offer next time.
  ForgetRecoveryCopy();
  // The framework keeps the application running without windows; the designer ends with its window.
  QCoreApplication::quit();
}
