// What the designer's views keep of the form between changes rather than
// look at every component again: the inspector's list of the form's
// components (pasted and added components join it, a rename made in the
// inspector shows in it, and a form that lost components is listed again),
// and the design surface's pop-up menu icons (one placed after the form was
// shown is there to be pressed).

#include <kelhead/controls/WinControl.h>
#include <kelhead/platform/QtInterop.h>

#include "DesignClipboard.h"
#include "DesignDocument.h"
#include "DesignHitTest.h"
#include "DesignKeys.h"
#include "DesignPlace.h"
#include "DesignSurface.h"
#include "PropertyGrid.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QStringList>
#include <QTreeWidget>

using namespace kelhead;

namespace {

const char* const Sheet =
    "object Sheet: TSheet\n"
    "  ClientHeight = 120\n"
    "  ClientWidth = 300\n"
    "  object Box: TPanel\n"
    "    Width = 150\n"
    "    Height = 100\n"
    "    object Title: TKelHeadLabel\n"
    "      Caption = 'Title'\n"
    "    end\n"
    "  end\n"
    "end\n";

QStringList Entries(const QComboBox& list) {
  QStringList entries;
  for (int i = 0; i < list.count(); ++i) entries << list.itemText(i);
  return entries;
}

// The inspector's row of a property of the component it shows.
TInspectorRow* Row(TInspectorView& inspector, const QString& name) {
  for (QTreeWidget* tree : inspector.findChildren<QTreeWidget*>())
    for (QTreeWidgetItem* item : tree->findItems(name, Qt::MatchExactly, 0))
      if (TInspectorRow* row = inspector.RowOf(item)) return row;
  return nullptr;
}

TEST(InspectorComponentList, FollowsAddedRenamedAndDeletedComponents) {
  const auto document = TDesignDocument::Recovered(*TDesignDocument::NewForm(), Sheet, "sheet");
  TDesignForm& form = *document->Form();
  TInspectorView inspector(nullptr);
  inspector.SetRoot(&form);
  auto* list = inspector.findChild<QComboBox*>(QStringLiteral("componentSelector"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Entries(*list), QStringList({"Sheet: TSheet", "Box: TPanel", "Title: TKelHeadLabel"}));

  // Pasted onto the panel and shown, as the window does.
  const std::vector<TComponent*> pasted = PasteText(form, *dynamic_cast<TWinControl*>(form.FindComponent("Box")),
                                                    CopiedText(form, {form.FindComponent("Title")}));
  ASSERT_EQ(pasted.size(), 1u);
  inspector.SetComponent(pasted.front());
  EXPECT_EQ(Entries(*list),
            QStringList({"Sheet: TSheet", "Box: TPanel", "Title: TKelHeadLabel", "KelHeadLabel1: TKelHeadLabel"}));
  EXPECT_EQ(list->currentText(), "KelHeadLabel1: TKelHeadLabel");

  // Renamed in the inspector: its entry, and only its entry, says so; choosing it finds it.
  TInspectorRow* name = Row(inspector, QStringLiteral("Name"));
  ASSERT_NE(name, nullptr);
  inspector.ApplyText(name, "Subtitle");
  EXPECT_EQ(Entries(*list),
            QStringList({"Sheet: TSheet", "Box: TPanel", "Title: TKelHeadLabel", "Subtitle: TKelHeadLabel"}));
  EXPECT_EQ(list->currentIndex(), 3);
  EXPECT_EQ(list->itemData(3).toString(), "Subtitle");

  // The form renamed: its class follows (the window renames it, then asks for the list again).
  inspector.SetComponent(&form);
  const std::string old = form.Name();
  inspector.ApplyText(Row(inspector, QStringLiteral("Name")), "Settings");
  form.FormRenamed(old);
  inspector.RefreshComponentList();
  EXPECT_EQ(list->itemText(0), "Settings: TSettings");
  EXPECT_EQ(list->currentIndex(), 0);

  // Deleted: the window gives the inspector its form again.
  DeleteDesigned({form.FindComponent("Title")});
  inspector.SetRoot(&form);
  EXPECT_EQ(Entries(*list), QStringList({"Settings: TSettings", "Box: TPanel", "Subtitle: TKelHeadLabel"}));
}

// A press at p (form coordinates) on the designed form, as the window system
// delivers it to the form's window.
void PressOnForm(TForm& form, TPoint p) {
  QWidget* window = NativeWidget(form);
  const QPoint local(p.X, p.Y);
  QMouseEvent press(QEvent::MouseButtonPress, local, window->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(window, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, window->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(window, &release);
}

TEST(DesignSurfaceIcons, AMenuPlacedAfterTheFormWasShownCanBePressed) {
  const auto document = TDesignDocument::Recovered(*TDesignDocument::NewForm(), Sheet, "sheet");
  TDesignForm& form = *document->Form();
  TDesignSurface surface(nullptr);
  surface.SetForm(&form);
  surface.show();
  PressOnForm(form, {200, 60});  // the form's empty area: the surface has looked at the form
  TComponent* menu = PlaceComponentIn(form, *FindClass("TPopupMenu"), Bounds(200, 40, 0, 0));
  ASSERT_NE(menu, nullptr);
  surface.Refresh();  // as after every change
  const TRect icon = NonVisualIconRect(*menu);
  ASSERT_FALSE(icon.IsEmpty());
  PressOnForm(form, {icon.Left + 2, icon.Top + 2});
  ASSERT_EQ(surface.Selection().size(), 1u);
  EXPECT_EQ(surface.Selection().front(), menu);
  // Gone again: a press there finds the form.
  surface.SetSelection(&form);
  DeleteDesigned({menu});
  surface.Refresh();
  PressOnForm(form, {icon.Left + 2, icon.Top + 2});
  EXPECT_EQ(surface.Selection(), std::vector<TComponent*>{&form});
  surface.SetForm(nullptr);
}

}  // namespace
