#pragma once
// What the designer remembers between runs, kept in the user's configuration
// folder ($XDG_CONFIG_HOME/kelhead/designer.ini, else ~/.config/...).

namespace kelhead {

// Smallest and largest grid the designer offers; 1 means no grid.
constexpr int MinDesignGrid = 1;
constexpr int MaxDesignGrid = 64;

// The grid size last chosen; the default grid when none was chosen or the
// stored value is not a size the designer offers.
int SavedGridSize();
void SaveGridSize(int grid);

}  // namespace kelhead
