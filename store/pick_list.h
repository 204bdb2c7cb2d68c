// The pick-list engine of the selection windows: a framed window with a title, a few visible
// rows, a key line and an optional typed answer. It never holds the whole list: it asks its
// user's fetcher for the row before or after one it has, keeping them in a ring of 5.
#pragma once

#include <string>
#include <vector>

#include "console/window.h"

namespace store {

constexpr int kPickRing = 5;
constexpr int kPickUnknownEnd = 32767;
constexpr int kPickUnknownStart = -32767;

// The ring slot of a row index (indexes below 0 follow a move to a typed text).
constexpr int PickSlot(int index) { return (index % kPickRing + kPickRing) % kPickRing; }

struct PickList {
  // Geometry: the outer window and the list window (the rows area), inclusive.
  int left = 0, top = 0, right = 0, bottom = 0;
  int list_top = 0, list_bottom = 0;
  // Writes row index (highlighted or not) into the list window; the engine passes the text
  // position and colour through PickPaintRow.
  void (*paint)(PickList& list, int index, bool highlighted) = nullptr;
  // Loads row index into ring slot (index mod 5), stepping from the neighbouring entry
  // (index - 1 for +1, index + 1 for -1); 1 when there is such a row, 0 when not.
  int (*fetch)(int direction, int index) = nullptr;
  // Optional, for a list whose rows begin with a text the user knows them by: loads the first
  // row whose text begins with typed into ring slot 0 and answers 1, or answers 0 and leaves
  // the ring as it was. With it, a typed answer that does not begin with a digit moves the
  // list at every key to that row, which becomes row 0; the rows before it get indexes below
  // 0 as the list scrolls up to them. Typed digits stay a number, as without it.
  int (*seek)(const std::string& typed) = nullptr;
  std::string title, prompt;
  int input_width = 0;  // 0: keys only
  std::vector<std::string> help;
  int help_top = 0;
  // Keys of the list's own (a zero-ended list, or null) that end the answer like ENTER, for
  // the caller to act on; and the key line that names them ("" for kPickKeyLine).
  const int* own_keys = nullptr;
  std::string key_line;

  // State of the open list.
  console::Window outer;
  int selected = 0, top_row = 0, last_fetched = -1, last_valid = kPickUnknownEnd;
  int first_valid = 0;  // kPickUnknownStart after a move to a typed text, until the start is found
  int visible = 0, height = 0;
  int key = 0;
  std::string input;
};

extern const char kPickKeyLine[];

void PickOpen(PickList& list);
// Whether the list has no row at all.
bool PickEmpty(const PickList& list);
// Reads one key or typed answer and moves; 1 after a navigation key, 0 when the caller must
// look at list.key and list.input.
int PickStep(PickList& list);
void PickClose(PickList& list);
// Writes a row text at the row's place in the list window.
void PickPaintRow(PickList& list, int index, bool highlighted, const std::string& text);
// Writes text centred in the list window (for "no rows" notices).
void PickNotice(PickList& list, const std::string& text);

}  // namespace store
