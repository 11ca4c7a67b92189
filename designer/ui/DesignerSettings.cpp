/*
 * Keeps the designer's grid size between runs in a per-user INI file, opening the settings anew on
 * each call instead of holding them open.
 */
#include "DesignerSettings.h"

#include "DesignKeys.h"

#include <QSettings>

namespace kelhead {

namespace {

const QString GridKey = QStringLiteral("Grid/Size");

QSettings DesignerSettings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("kelhead"), QStringLiteral("designer"));
}

}  // namespace

int SavedGridSize() {
  bool ok = false;
  const int grid = DesignerSettings().value(GridKey).toInt(&ok);
  // A stored 0, 65 or non-number gives the default grid instead.
  return ok && grid >= MinDesignGrid && grid <= MaxDesignGrid ? grid : DefaultDesignGrid;
}

void SaveGridSize(int grid) { DesignerSettings().setValue(GridKey, grid); }

}  // namespace kelhead
