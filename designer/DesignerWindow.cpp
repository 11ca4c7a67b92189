#include "DesignerWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <algorithm>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include "DesignSurface.h"
#include "stored/FormText.h"
#include "PropertyGrid.h"
#include "platform/QtInterop.h"
#include "QtEditorDialogs.h"

namespace {

constexpr auto FormFilter = "Stored forms (*.txt);;All files (*)";

}  // namespace

TDesignerWindow::TDesignerWindow(std::unique_ptr<TDesignDocument> document)
    : FSplitter(new QSplitter), FSurface(new TDesignSurface(nullptr)), FInspector(new TInspectorView(nullptr)) {
  FSplitter->addWidget(FSurface);
  FSplitter->addWidget(FInspector);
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
  QToolBar* tools = addToolBar(QStringLiteral("File"));
  tools->addAction(open);
  tools->addAction(save);

  FSurface->OnSelect = [this](TComponent* c) { FInspector->SetComponent(c); };
  FInspector->OnSelect = [this](TComponent* c) { FSurface->SetSelection(c); };
  FInspector->OnChanged = [this] { AfterChange(); };
  InstallQtEditorDialogs(this);
  SetDocument(std::move(document));
}

TDesignerWindow::~TDesignerWindow() {
  // The form's window sits on the surface: take it off before the form goes.
  FInspector->SetRoot(nullptr);
  FSurface->SetForm(nullptr);
  FDocument.reset();
}

void TDesignerWindow::SetDocument(std::unique_ptr<TDesignDocument> document) {
  FInspector->SetRoot(nullptr);
  FSurface->SetForm(nullptr);
  FDocument = std::move(document);
  TForm* form = FDocument ? FDocument->Form() : nullptr;
  FSurface->SetForm(form);
  FInspector->SetRoot(form);
  // Room for the whole form beside an inspector of useful width.
  const int surfaceWidth = std::clamp(form ? form->Width() + 60 : 400, 400, 1000);
  const int surfaceHeight = std::clamp(form ? form->Height() + 80 : 400, 400, 800);
  FSplitter->setSizes({surfaceWidth, 420});
  resize(surfaceWidth + 420, surfaceHeight + 100);
  UpdateTitle();
}

void TDesignerWindow::AfterChange() {
  FSurface->Refresh();
  UpdateTitle();
}

void TDesignerWindow::UpdateTitle() {
  QString title = QStringLiteral("kelhead-designer");
  if (FDocument) {
    title = ToQString(FDocument->DisplayName()) + QStringLiteral(" - ") + title;
    if (FDocument->Modified()) title.prepend(QStringLiteral("*"));
  }
  setWindowTitle(title);
}

void TDesignerWindow::Open() {
  if (!MayDiscard()) return;
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open form"), QString(), FormFilter);
  if (path.isEmpty()) return;
  try {
    SetDocument(TDesignDocument::OpenFile(PathFromQString(path)));
    statusBar()->showMessage(QStringLiteral("Opened ") + path, 4000);
  } catch (const std::exception& e) {
    QMessageBox::critical(this, QStringLiteral("Cannot open form"), ToQString(e.what()));
  }
}

bool TDesignerWindow::Save() {
  if (!FDocument) return true;
  if (FDocument->FileName().empty()) return SaveAs();
  try {
    FDocument->SaveAs(FDocument->FileName());
  } catch (const std::exception& e) {
    QMessageBox::critical(this, QStringLiteral("Cannot save form"), ToQString(e.what()));
    return false;
  }
  statusBar()->showMessage(QStringLiteral("Saved ") + PathToQString(FDocument->FileName()), 4000);
  UpdateTitle();
  return true;
}

bool TDesignerWindow::SaveAs() {
  if (!FDocument) return true;
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save form"),
                                                    PathToQString(FDocument->FileName()), FormFilter);
  if (path.isEmpty()) return false;
  try {
    FDocument->SaveAs(PathFromQString(path));
  } catch (const std::exception& e) {
    QMessageBox::critical(this, QStringLiteral("Cannot save form"), ToQString(e.what()));
    return false;
  }
  statusBar()->showMessage(QStringLiteral("Saved ") + path, 4000);
  UpdateTitle();
  return true;
}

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
    event->ignore();
    return;
  }
  event->accept();
  // The framework keeps the application running without windows; the designer ends with its window.
  QCoreApplication::quit();
}
