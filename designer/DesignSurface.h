#pragma once
// The design surface: hosts the designed form's window inside the designer,
// keeps every mouse and key event away from the form's controls (so nothing
// runs its run-time behaviour), turns a click into a selection and draws a
// frame with handles around the selected control. Once clicked, it takes the
// keyboard: arrows move and resize the selection, Delete deletes it
// (DesignKeys.h). Dragging moves the selection or, by a handle, resizes it
// (DesignDrag.h).

#include <QPoint>
#include <QScrollArea>
#include <functional>

#include "core/Types.h"

class TForm;
class TComponent;
class TControl;
struct TClassInfo;
class TSelectionFrame;

class TDesignSurface : public QScrollArea {
 public:
  explicit TDesignSurface(QWidget* parent);
  ~TDesignSurface() override;

  // Hosts form's window (nullptr: none). The form must call SetForm(nullptr)
  // or outlive the surface.
  void SetForm(TForm* form);
  void SetSelection(TComponent* component);
  // The next click on the form places a component of this class there
  // (nullptr: the click selects, as usual).
  void SetPlacing(const TClassInfo* cls) { FPlacing = cls; }
  // Places the form again and redraws the frame, after any change.
  void Refresh();

  // Called with the component a click selected.
  std::function<void(TComponent*)> OnSelect;
  // Called after the keyboard or the mouse moved or resized the selection.
  std::function<void()> OnChanged;
  // Asked to delete the selected control (never the form); the owner of the
  // inspector and the history does it.
  std::function<void(TControl*)> OnDelete;
  // Called with a component a click has just placed (and selected).
  std::function<void(TComponent*)> OnPlaced;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool IsFormWidget(const QObject* object) const;
  // Designed windows never take the focus: the surface keeps the keyboard.
  void KeepFocusAway();

  QWidget* FSheet;
  TForm* FForm = nullptr;
  TComponent* FSelection = nullptr;
  const TClassInfo* FPlacing = nullptr;
  // A drag under way: what it moves or resizes, by which handle (-1: moves).
  struct TDrag {
    TControl* Control = nullptr;
    int Handle = -1;
    QPoint Start;  // global
    TRect From{};  // the control's bounds rectangle when the drag began
    bool Moved = false;
  } FDrag;
  // A press at p (form coordinates): on a handle of the selection it begins
  // a resize; elsewhere it selects what is there and begins a move.
  void PressAt(QPoint p, QPoint global);
  // The pointer at global with the button held; freely: off the grid (Alt).
  void DragTo(QPoint global, bool freely);
  TSelectionFrame* FFrame = nullptr;
};
