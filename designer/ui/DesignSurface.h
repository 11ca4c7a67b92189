#pragma once
// The design surface: hosts the designed form's window inside the designer,
// keeps every mouse and key event away from the form's controls (so nothing
// runs its run-time behaviour), turns clicks into a selection and draws a
// frame around each selected control, with handles when one is selected.
// Pop-up menus show as icons at their design position.
//
// The mouse: a click selects, Shift+click adds or removes a control, a drag
// from the form's empty area (or with Ctrl, from a panel's) draws a rubber
// band that selects the controls it touches; dragging the selection moves it
// and dragging a handle resizes it (DesignDrag.h). Once clicked, the surface
// takes the keyboard: arrows move and resize the selection, Delete deletes
// it (DesignKeys.h), Escape cancels a drag or a placement.

#include <kelhead/core/Types.h>

#include "DesignKeys.h"

#include <QPoint>
#include <QScrollArea>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kelhead {

class TForm;
class TComponent;
class TControl;
class TWinControl;
struct TClassInfo;
class TDesignOverlay;

class TDesignSurface : public QScrollArea {
 public:
  explicit TDesignSurface(QWidget* parent);
  ~TDesignSurface() override;

  // Hosts form's window (nullptr: none). The form must call SetForm(nullptr)
  // or outlive the surface.
  void SetForm(TForm* form);
  TForm* Form() const { return FForm; }
  // Selects one component, or several (the first leads: the inspector shows
  // it and the align commands follow it). Components not on the form, and
  // controls inside another selected control, are left out.
  void SetSelection(TComponent* component);
  void SetSelection(const std::vector<TComponent*>& components);
  const std::vector<TComponent*>& Selection() const { return FSelection; }
  // The selected controls in selection order: the form when it is selected
  // (it is then alone), never the pop-up menus.
  std::vector<TControl*> SelectedControls() const;
  // The next press on the form places a component of this class there, at
  // its default size, or at the size of a rectangle dragged out, on the grid
  // unless Alt is held (nullptr: a press selects, as usual).
  void SetPlacing(const TClassInfo* cls);
  // The grid moves, resizes and placements snap to (1: none).
  int Grid() const { return FGrid; }
  void SetGrid(int grid) { FGrid = std::max(1, grid); }
  // Ends a drag under way; a move or a resize goes back to where it began.
  // Components it holds may be deleted afterwards.
  void CancelDrag();
  // Places the form again and redraws the frames, after any change.
  void Refresh();
  // The same after controls were added to the form from outside (pasted):
  // they, too, must not take the keyboard.
  void ControlsAdded();

  // Called after a click or a band changed the selection.
  std::function<void()> OnSelect;
  // Called after the keyboard or the mouse moved or resized the selection.
  std::function<void()> OnChanged;
  // Asked to delete the selected components; the owner of the inspector and
  // the history does it, ends a drag first and never deletes the form.
  std::function<void(const std::vector<TComponent*>&)> OnDelete;
  // Called with a component a press has just placed (and selected).
  std::function<void(TComponent*)> OnPlaced;
  // Called when Escape gave up placing.
  std::function<void()> OnPlacingCancelled;
  // Called, after OnChanged or OnPlaced, with a note for the user on what
  // the change did besides: controls given a size by hand that no longer
  // size themselves to their content (KeepSizesGivenByHand).
  std::function<void(const std::string&)> OnNote;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool IsFormWidget(const QObject* object) const;
  // Designed windows never take the focus: the surface keeps the keyboard.
  void KeepFocusAway();
  // Sets the selection and says so (OnSelect).
  void SelectAndNotify(std::vector<TComponent*> components);
  // Passes a note on (OnNote), unless it is empty.
  void Note(const std::string& note) const;
  // The form's icons (NonVisualComponents), found again only when the form's
  // components are no longer the ones they were found among: looking at
  // every component of a large form after each keystroke would cost more
  // than the rest of the keystroke.
  const std::vector<TComponent*>& Icons();

  // What a press with the left button began.
  enum class TDragKind : std::uint8_t { None, Move, Resize, Band, Place, MoveIcon };
  struct TDrag {
    TDragKind Kind = TDragKind::None;
    QPoint Start;      // global
    TPoint StartAt{};  // form coordinates
    bool Moved = false;
    // Move and Resize: the controls and their bounds rectangles at the press
    // (the first leads the grid); Resize: by which handle.
    std::vector<TControl*> Controls;
    std::vector<TRect> From;
    int Handle = -1;
    TWinControl* Container = nullptr;  // Band: whose controls it selects
    TComponent* Icon = nullptr;        // MoveIcon
    TRect Area{};                      // Band and Place, form coordinates
  } FDrag;
  void PressAt(QPoint p, QPoint global, Qt::KeyboardModifiers modifiers);
  // The pointer at global with the button held; freely: off the grid (Alt).
  void DragTo(QPoint global, bool freely);
  void Release();

  QWidget* FSheet;
  TForm* FForm = nullptr;
  std::vector<TComponent*> FSelection;
  std::vector<TComponent*> FIcons;
  std::vector<TComponent*> FIconsAmong;  // the form's components when FIcons was found
  const TClassInfo* FPlacing = nullptr;
  int FGrid = DefaultDesignGrid;
  TDesignOverlay* FOverlay = nullptr;
};

}  // namespace kelhead
