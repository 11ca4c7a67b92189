#pragma once
// The designer's main window: the design surface beside the inspector, with
// Open, Save and Save As; unsaved changes are never dropped without asking.

#include <QMainWindow>
#include <memory>

#include "DesignDocument.h"

class QSplitter;
class TDesignSurface;
class TInspectorView;

class TDesignerWindow : public QMainWindow {
 public:
  explicit TDesignerWindow(std::unique_ptr<TDesignDocument> document);
  ~TDesignerWindow() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetDocument(std::unique_ptr<TDesignDocument> document);
  void AfterChange();
  void Open();
  bool Save();
  bool SaveAs();
  // Asks Save / Discard / Cancel when there are unsaved changes; false on Cancel.
  bool MayDiscard();
  void UpdateTitle();

  QSplitter* FSplitter;
  TDesignSurface* FSurface;
  TInspectorView* FInspector;
  std::unique_ptr<TDesignDocument> FDocument;
};
