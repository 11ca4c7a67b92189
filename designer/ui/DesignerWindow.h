#pragma once
// The designer's main window: the design surface beside the inspector, with
// New, Open, Save and Save As, undo and redo, cut, copy and paste through the
// system clipboard, the align commands and the palette; unsaved changes are
// never dropped without asking, and a recovery copy of them is written after
// each change, off the thread that handles input.

#include "DesignAlign.h"
#include "DesignDocument.h"
#include "FormTextCache.h"
#include "Recovery.h"
#include "RecoveryWriter.h"
#include "UndoHistory.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QSplitter;

namespace kelhead {

class TDesignSurface;
class TInspectorView;

class TDesignerWindow : public QMainWindow {
 public:
  explicit TDesignerWindow(std::unique_ptr<TDesignDocument> document);
  ~TDesignerWindow() override;

  // When a designer that ended without saving left a recovery copy of the
  // document just opened, asks whether to restore it; answered no, the copy
  // goes. The window calls it for the documents it opens itself; the one it
  // starts with is offered once the window shows.
  void OfferRecovery();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct TMenuCommand;
  static const std::vector<TMenuCommand>& MenuCommands();
  // The menus and toolbars, from MenuCommands and the palette.
  void BuildMenus();
  void WireViews();
  void SelectAll();
  // Asks for the grid the surface snaps to, and keeps it for the next session.
  void AskGridSize();

  // Shows a document just opened (File > Open or New) and offers its
  // recovery copy.
  void OpenDocument(std::unique_ptr<TDesignDocument> document);
  // Shows a document in place of the one shown, with a fresh undo history.
  void SetDocument(std::unique_ptr<TDesignDocument> document);
  // Puts the document's form on the surface and in the inspector, in place of
  // the one shown.
  void ShowDocument(std::unique_ptr<TDesignDocument> document);
  // Selects components on the surface; the inspector shows the first.
  void Select(const std::vector<TComponent*>& components);
  // The inspector follows the surface's selection.
  void SelectionChanged();
  // The actions that need one or several selected components, or a menu in
  // the inspector, are enabled accordingly.
  void UpdateSelectionActions();
  // Deletes the menu item the inspector shows, else the surface's selection.
  void DeleteSelected();
  // Adds a menu item to the menu the inspector shows (or to the menu of the
  // item it shows).
  void AddMenuItem();
  // Deletes components (never the form), selecting the form first.
  void DeleteComponents(const std::vector<TComponent*>& components);
  // The clipboard: copy puts the selection's stored text there (false when
  // there was nothing to copy); paste reads it onto the selected panel or
  // beside the selected control.
  bool CopySelection();
  void CutSelection();
  void Paste();
  void AlignSelection(TAlignCommand command);
  // After a change made to changed (and what it touches; see
  // TFormTextCache): the history, the title and the recovery copy follow.
  void AfterChange(const std::vector<TComponent*>& changed);
  // Undo and redo: the form is read again from the state stepped to, and the
  // components selected before stay selected where they still exist.
  void StepHistory(bool back);
  void UpdateHistoryActions();
  void NewForm();
  void Open();
  bool Save();
  bool SaveAs();
  // Asks Save / Discard / Cancel when there are unsaved changes; false on Cancel.
  bool MayDiscard();
  // modified: whether the form differs from the saved one, when known.
  void UpdateTitle(std::optional<bool> modified = std::nullopt);
  // Hands the form's stored text to the recovery writer: it writes the copy
  // while there are unsaved changes, else removes it (where it is this
  // designer's: see TRecoveryKeeper).
  void KeepRecoveryCopy(const std::string& formText, bool modified);
  // Says what a write of the recovery copy came to, if anything went wrong.
  void RecoveryWritten(const TRecoveryWriter::TResult& result);
  void ForgetRecoveryCopy();
  // The recovery keeper, once the writer has written what it was given.
  TRecoveryKeeper& Recovery() { return FRecoveryWriter->Idle(); }

  QSplitter* FSplitter;
  TDesignSurface* FSurface;
  TInspectorView* FInspector;
  std::unique_ptr<TDesignDocument> FDocument;
  TRecoveryKeeper FRecovery;
  std::unique_ptr<TRecoveryWriter> FRecoveryWriter;  // uses FRecovery
  TFormTextCache FFormText;                          // the stored text of the form shown
  TUndoHistory FHistory;
  QAction* FUndo = nullptr;
  QAction* FRedo = nullptr;
  QAction* FCut = nullptr;
  QAction* FCopy = nullptr;
  QAction* FDelete = nullptr;
  std::string FFormName;  // the form's name after the last change, to see it renamed
  QAction* FAddMenuItem = nullptr;
  std::vector<QAction*> FAlignActions;
};

}  // namespace kelhead
