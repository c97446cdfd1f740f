// The linking of the allele cells. The four cells of a row show one allele:
// position 1 in the parent, 2 in the gamete, 3 and 4 in the two children that
// inherit it. A change of any of them is copied to the other three.
//
// Each copy is an ordinary SetText, so it runs the target's own change
// handler inside the set; the equal-text guard of SetText is what ends the
// cascade, after at most four handlers and three changed cells. A cell is
// anything with Text() and SetText() that keeps that guard: the window's
// text boxes, or a test's own cells.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>

#include "toolkit/Types.h"

template <class Cell>
concept TextCell = requires(Cell& cell, const String& text) {
    { cell.Text() } -> std::convertible_to<String>;
    cell.SetText(text);
};

template <TextCell Cell>
using Row = std::array<Cell*, 4>;

// Copies the text of the cell at `position` (1 to 4) to the other three
// cells of its row, in ascending order, reading its own text afresh each time.
template <TextCell Cell>
void CopyToRow(const Row<Cell>& row, int position)
{
    Cell* own = row[static_cast<std::size_t>(position - 1)];
    for (Cell* other : row)
        if (other != own)
            other->SetText(own->Text());
}

// Empties the cells in the order given; each set links like any other change.
template <TextCell Cell, std::size_t N>
void EmptyCells(const std::array<Cell*, N>& cells)
{
    for (Cell* cell : cells)
        cell->SetText(String());
}
