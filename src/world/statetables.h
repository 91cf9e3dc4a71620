// The order of the actors' state tables. Apart from the player's two states, every state lives in
// one contiguous array of tables in this order; saved games number an actor's state by its distance
// from the first state of the mutant table, so the order and the sizes are part of that format.
#pragma once

#include <array>
#include <string_view>

struct StateTableInfo {
  std::string_view owner;
  int count;
};

inline constexpr std::array<StateTableInfo, 30> statetableorder = {{
    {"rocket", 4},    {"plasma", 7},       {"novaball", 8}, {"barrel", 5},   {"blood", 3},
    {"puff", 4},      {"novasplash", 4},   {"hellorb", 4},  {"varkball", 5}, {"mutant", 31},
    {"imp", 30},      {"impball", 5},      {"pain", 20},    {"soul", 15},    {"demon", 22},
    {"chainguy", 27}, {"shotguy", 30},     {"gorg", 14},    {"gorgball", 5}, {"tyrx", 19},
    {"spider", 24},   {"spiderplasma", 7}, {"bulvorn", 22}, {"fatball", 5},  {"pyrr", 27},
    {"pyrrfire", 8},  {"ossivar", 17},     {"boss", 20},    {"boss2", 20},   {"bossball", 5},
}};

// Index of a table's first state in the contiguous array, or -1 for an unknown owner.
constexpr int StateTableStart(std::string_view owner) {
  int start = 0;
  for (const StateTableInfo& table : statetableorder) {
    if (table.owner == owner) return start;
    start += table.count;
  }
  return -1;
}

constexpr int StateTableCount() {
  int total = 0;
  for (const StateTableInfo& table : statetableorder) total += table.count;
  return total;
}

inline constexpr int NUMACTORSTATES = StateTableCount();
static_assert(NUMACTORSTATES == 417);
static_assert(StateTableStart("mutant") == 44);
