// The header's plan: roles of its cells split into texts and the others, and its unknown names.
#include "header_plan.h"

#include <algorithm>
#include <span>

#include "foundation/windows1252.h"
#include "foundation/word_scan.h"
#include "model/fields.h"

// Turns a header row into a plan for reading the rows below it, and tells whether a later row is
// that header again. Planning maps the raw cells to roles and decodes only the names it puts in
// warnings. The check for a repeat relies on the roles and folded names that planning stored by
// cell position, so the plan must be filled first. A decoded cell may be a view into the caller's
// scratch string, good only until that string is next changed.
std::string_view decodedCell(std::string_view cell, TextEncoding encoding, std::string& scratch,
                             int32_t& replaced, int32_t& strays) {
  if (encoding == TextEncoding::Windows1252 || word_scan::allAscii(cell.data(), cell.size())) {
    return cell;
  }
  scratch.clear();
  const Utf8Decoding decoding = mixedUtf8ToWindows1252(cell.data(), cell.size(), scratch);
  replaced += static_cast<int32_t>(decoding.replaced);
  strays += static_cast<int32_t>(decoding.strays);
  return scratch;
}

int32_t planHeader(const TableRow& header, TextEncoding encoding, HeaderPlan& plan) {
  plan = HeaderPlan();
  const std::vector<std::string_view> cells(header.cells.begin(), header.cells.end());
  const int32_t recognised = mapHeader(cells, plan.map);
  plan.events = plan.map.highestEvent + 1;
  std::string scratch;
  const auto nameOf = [&](size_t i) {
    int32_t replaced = 0;
    int32_t strays = 0;
    // Copied into a string of its own, since the view may point into scratch, which the next call
    // overwrites.
    return std::string(upToNul(decodedCell(cells[i], encoding, scratch, replaced, strays)));
  };
  for (size_t i = 0; i < cells.size(); ++i) {
    const CellRole role = plan.map.roles[i];
    const auto cell = static_cast<uint32_t>(i);
    // Pushed before the unknown cells are skipped, so that folded[i] belongs to cell i for
    // repeatsHeader.
    plan.folded.push_back(foldHeaderName(cells[i]));
    if (!role.isKnown()) {
      plan.nameWarnings.push_back({false, nameOf(i)});
      plan.unknownCells.push_back(cell);
      continue;
    }
    const std::span<const CellRole> roles(plan.map.roles);
    const std::span<const CellRole> before = roles.first(i);
    if (std::find(before.begin(), before.end(), role) != before.end()) {
      plan.nameWarnings.push_back({true, nameOf(i)});
    }
    const auto next = std::find(roles.begin() + static_cast<std::ptrdiff_t>(i) + 1, roles.end(), role);
    if (next != roles.end()) {
      // With one role in cells 2, 5 and 7, this adds 2 with next 5 and 5 with next 7; cell 7, the
      // last copy, gets no entry.
      plan.leftCells.push_back({cell, static_cast<uint32_t>(next - roles.begin()), -1});
    }
    if (role.kind == CellRole::Kind::Column && fieldOfColumn(role.index).kind == FieldKind::Text) {
      plan.texts.push_back({cell, fieldOfColumn(role.index).text});
    } else {
      plan.others.push_back({cell, role});
    }
  }
  // Copies are in the header's order: each left cell's next copy, if it has
  // one of its own, comes later.
  for (size_t k = 0; k < plan.leftCells.size(); ++k) {
    for (size_t later = k + 1; later < plan.leftCells.size(); ++later) {
      if (plan.leftCells[later].cell == plan.leftCells[k].next) {
        // In that example entry 0 gets nextLeft 1, while entry 1 keeps -1 because cell 7 has no
        // entry.
        plan.leftCells[k].nextLeft = static_cast<int32_t>(later);
        break;
      }
    }
  }
  return recognised;
}

namespace {

// No name starts with a digit or a sign, as numbers do: most rows are told
// apart from a header by their first byte.
bool mayBeName(std::string_view cell) {
  constexpr size_t kLongestName = 48;  // with accents, quotes and spaces
  if (cell.size() > kLongestName) return false;
  for (const char c : cell) {
    if (c == ' ' || c == '\t') continue;
    const auto byte = static_cast<unsigned char>(c);
    // The first byte that is not a space or tab settles the answer.
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '"' ||
           byte >= 0x80;
  }
  return false;
}

}  // namespace

bool repeatsHeader(const TableRow& row, const HeaderPlan& plan) {
  if (!row.extraCellsEmpty) return false;
  bool named = false;
  for (size_t i = 0; i < row.cells.size(); ++i) {
    const std::string_view cell = row.cells[i];
    if (isEmptyCell(cell)) continue;
    if (!mayBeName(cell)) return false;
    const CellRole role = plan.map.role(static_cast<int32_t>(i));
    if (role.isKnown()) {
      // Roles are compared, not spellings, so another name for the same column still matches.
      if (roleOfHeaderCell(cell) != role) return false;
      named = true;
    } else if (foldHeaderName(cell) != plan.folded[i]) {
      return false;
    }
  }
  // False for a row of empty cells, or one that matches only unknown names.
  return named;
}
