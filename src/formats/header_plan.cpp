// The header's plan: roles of its cells split into texts and the others, and its unknown names.
#include "header_plan.h"

#include <algorithm>

#include "foundation/byte_words.h"
#include "foundation/windows1252.h"
#include "model/fields.h"

std::string_view decodedCell(std::string_view cell, TextEncoding encoding, std::string& scratch,
                             int32_t& replaced) {
  if (encoding == TextEncoding::Windows1252 || byte_words::allAscii(cell.data(), cell.size())) {
    return cell;
  }
  scratch.clear();
  replaced += static_cast<int32_t>(utf8ToWindows1252(cell.data(), cell.size(), scratch));
  return scratch;
}

int32_t planHeader(const CsvRow& header, TextEncoding encoding, HeaderPlan& plan) {
  plan = HeaderPlan();
  const std::vector<std::string_view> cells(header.cells.begin(), header.cells.end());
  const int32_t recognised = mapHeader(cells, plan.map);
  plan.events = plan.map.highestEvent + 1;
  std::string scratch;
  for (size_t i = 0; i < cells.size(); ++i) {
    const CellRole role = plan.map.roles[i];
    const auto cell = static_cast<uint32_t>(i);
    if (!role.isKnown()) {
      int32_t replaced = 0;
      plan.unknownNames.emplace_back(upToNul(decodedCell(cells[i], encoding, scratch, replaced)));
    } else if (role.kind == CellRole::Kind::Column &&
               fieldOfColumn(role.index).kind == FieldKind::Text) {
      plan.texts.push_back({cell, fieldOfColumn(role.index).text});
    } else {
      plan.others.push_back({cell, role});
    }
  }
  return recognised;
}
