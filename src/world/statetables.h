// The actors' state tables: every state but the player's two lives in one contiguous array,
// actorstates, one table of consecutive states per owner in a fixed order. Saved games number an
// actor's state by its distance from the first state of the mutant table, so the order and the
// sizes are part of that format. Each state is also a named global s_<name>.
#pragma once

#include <array>
#include <string_view>

#include "world/actors.h"

// One row of the array's layout. A row holds no position of its own: a table's start is the sum of
// the counts in the rows before it, so both the order of the rows and their counts decide where
// every later table lies.
struct StateTableInfo {
  std::string_view owner;
  // Has to equal the number of S entries the owner has in ACTOR_STATES. A wrong count moves the
  // computed start of the next table away from its real first state and stops the build at the
  // assertions below; for the last table the check on st_count does the same.
  int count;
};

// The rows must stand in the same order as the tables in ACTOR_STATES. Raising mutant from 31 to
// 32 would move imp from 75 to 76 and shift every table after it by one as well, which changes the
// state numbers of all those actors.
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
  // Adds up the sizes of the tables in front of the wanted one. For "barrel" it passes rocket,
  // plasma and novaball, 4 + 7 + 8, and returns 19; for "rocket" it returns 0 at the first row.
  for (const StateTableInfo& table : statetableorder) {
    // Compared before the count is added, so the result leaves out the table's own states. Should
    // an owner be listed twice, the first row wins.
    if (table.owner == owner) return start;
    start += table.count;
  }
  // No listed state has the index -1, so a misspelt owner in one of the assertions below fails the
  // build instead of passing unnoticed.
  return -1;
}

// Takes the total from the layout rows, not from the state list. The two totals are therefore
// reached independently and can be checked against each other once the enum exists.
constexpr int StateTableCount() {
  int total = 0;
  for (const StateTableInfo& table : statetableorder) total += table.count;
  return total;
}

// The bound of actorstates in both its declaration and its definition. Being a compile-time
// constant, it can size the array and feed the assertions.
inline constexpr int NUMACTORSTATES = StateTableCount();
// Pins the total as a plain number, so adding or dropping a state cannot pass by changing the list
// and the row count together; this line has to be changed on purpose too.
static_assert(NUMACTORSTATES == 417);
// The first nine tables hold 4 + 7 + 8 + 5 + 3 + 4 + 4 + 4 + 5 = 44 states. Numbers counted from
// here are negative for those nine, from -44 for s_rocket to -1 for s_varkballboom3. A state added
// to one of them would leave the distances of the monster tables alone but change those of the
// states in front of it.
static_assert(StateTableStart("mutant") == 44);

// Every state, in array order: S(name, rotating, sprite, tics, think, action, next), where next
// names the successor without its s_ prefix, or is "removed" for a chain that ends the actor.
// The think and action routines are those of the movement, sight, attack and damage modules.
// clang-format off
#define ACTOR_STATES(S) \
  /* rocket */ \
  S(rocket, 1, 65, 3, T_Projectile, nullptr, rocket) \
  S(rocketboom1, 0, 73, 6, nullptr, A_RocketSplash, rocketboom2) \
  S(rocketboom2, 0, 74, 6, nullptr, nullptr, rocketboom3) \
  S(rocketboom3, 0, 75, 6, nullptr, nullptr, removed) \
  /* plasma */ \
  S(plasma1, 0, 84, 6, T_Projectile, nullptr, plasma2) \
  S(plasma2, 0, 85, 6, T_Projectile, nullptr, plasma1) \
  S(plasmaboom1, 0, 86, 6, nullptr, nullptr, plasmaboom2) \
  S(plasmaboom2, 0, 87, 6, nullptr, nullptr, plasmaboom3) \
  S(plasmaboom3, 0, 88, 6, nullptr, nullptr, plasmaboom4) \
  S(plasmaboom4, 0, 89, 6, nullptr, nullptr, plasmaboom5) \
  S(plasmaboom5, 0, 90, 6, nullptr, nullptr, removed) \
  /* novaball */ \
  S(nova1, 0, 76, 6, T_Projectile, nullptr, nova2) \
  S(nova2, 0, 77, 6, T_Projectile, nullptr, nova1) \
  S(novaboom1, 0, 78, 6, nullptr, nullptr, novaboom2) \
  S(novaboom2, 0, 79, 6, nullptr, nullptr, novaboom3) \
  S(novaboom3, 0, 80, 6, nullptr, nullptr, novaboom4) \
  S(novaboom4, 0, 81, 6, nullptr, nullptr, novaboom5) \
  S(novaboom5, 0, 82, 6, nullptr, GunAttack, novaboom6) \
  S(novaboom6, 0, 83, 6, nullptr, nullptr, removed) \
  /* barrel */ \
  S(barrelstand, 0, 1186, 0, nullptr, nullptr, barrelstand) \
  S(barreldie1, 0, 1187, 10, nullptr, nullptr, barreldie2) \
  S(barreldie2, 0, 1188, 10, nullptr, A_Barrel, barreldie3) \
  S(barreldie3, 0, 1189, 10, nullptr, A_RocketSplash, barreldie4) \
  S(barreldie4, 0, 1190, 10, nullptr, nullptr, removed) \
  /* blood */ \
  S(blood1, 0, 1191, 12, nullptr, nullptr, blood2) \
  S(blood2, 0, 1192, 12, nullptr, nullptr, blood3) \
  S(blood3, 0, 1193, 12, nullptr, nullptr, removed) \
  /* puff */ \
  S(puff1, 0, 1194, 12, nullptr, nullptr, puff2) \
  S(puff2, 0, 1195, 12, nullptr, nullptr, puff3) \
  S(puff3, 0, 1196, 12, nullptr, nullptr, puff4) \
  S(puff4, 0, 1197, 12, nullptr, nullptr, removed) \
  /* novasplash */ \
  S(novasplash1, 0, 1198, 12, nullptr, nullptr, novasplash2) \
  S(novasplash2, 0, 1199, 12, nullptr, nullptr, novasplash3) \
  S(novasplash3, 0, 1200, 12, nullptr, nullptr, novasplash4) \
  S(novasplash4, 0, 1201, 12, nullptr, nullptr, removed) \
  /* hellorb */ \
  S(hellorb1, 0, 1458, 6, T_Projectile, nullptr, hellorb2) \
  S(hellorb2, 0, 1459, 6, T_Projectile, nullptr, hellorb3) \
  S(hellorb3, 0, 1460, 6, T_Projectile, nullptr, hellorb4) \
  S(hellorb4, 0, 1461, 6, T_Projectile, nullptr, hellorb1) \
  /* varkball */ \
  S(varkball1, 1, 1427, 6, T_Projectile, nullptr, varkball2) \
  S(varkball2, 1, 1435, 6, T_Projectile, nullptr, varkball1) \
  S(varkballboom1, 0, 1443, 6, nullptr, nullptr, varkballboom2) \
  S(varkballboom2, 0, 1444, 6, nullptr, nullptr, varkballboom3) \
  S(varkballboom3, 0, 1445, 6, nullptr, nullptr, removed) \
  /* mutant */ \
  S(mutantstand, 1, 101, 0, T_Stand, nullptr, mutantstand) \
  S(mutantpath1, 1, 101, 20, T_Path, nullptr, mutantpath1s) \
  S(mutantpath1s, 1, 101, 5, nullptr, nullptr, mutantpath2) \
  S(mutantpath2, 1, 109, 15, T_Path, nullptr, mutantpath3) \
  S(mutantpath3, 1, 117, 20, T_Path, nullptr, mutantpath3s) \
  S(mutantpath3s, 1, 117, 5, nullptr, nullptr, mutantpath4) \
  S(mutantpath4, 1, 125, 15, T_Path, nullptr, mutantpath1) \
  S(mutantpain, 1, 133, 10, nullptr, nullptr, mutantchase1) \
  S(mutantshoot1, 0, 155, 20, nullptr, nullptr, mutantshoot2) \
  S(mutantshoot2, 0, 163, 20, nullptr, T_Shoot, mutantshoot3) \
  S(mutantshoot3, 0, 155, 20, nullptr, nullptr, mutantchase1) \
  S(mutantchase1, 1, 101, 10, T_Chase, nullptr, mutantchase1s) \
  S(mutantchase1s, 1, 101, 3, nullptr, nullptr, mutantchase2) \
  S(mutantchase2, 1, 109, 8, T_Chase, nullptr, mutantchase3) \
  S(mutantchase3, 1, 117, 10, T_Chase, nullptr, mutantchase3s) \
  S(mutantchase3s, 1, 117, 3, nullptr, nullptr, mutantchase4) \
  S(mutantchase4, 1, 125, 8, T_Chase, nullptr, mutantchase1) \
  S(mutantdie1, 0, 141, 15, nullptr, A_DeathScream, mutantdie2) \
  S(mutantdie2, 0, 142, 15, nullptr, nullptr, mutantdie3) \
  S(mutantdie3, 0, 143, 15, nullptr, nullptr, mutantdie4) \
  S(mutantdie4, 0, 144, 15, nullptr, nullptr, mutantdie5) \
  S(mutantdie5, 0, 145, 0, nullptr, nullptr, mutantdie5) \
  S(mutantexpl1, 0, 146, 6, nullptr, A_Slurpie, mutantexpl2) \
  S(mutantexpl2, 0, 147, 6, nullptr, nullptr, mutantexpl3) \
  S(mutantexpl3, 0, 148, 6, nullptr, nullptr, mutantexpl4) \
  S(mutantexpl4, 0, 149, 6, nullptr, nullptr, mutantexpl5) \
  S(mutantexpl5, 0, 150, 6, nullptr, nullptr, mutantexpl6) \
  S(mutantexpl6, 0, 151, 6, nullptr, nullptr, mutantexpl7) \
  S(mutantexpl7, 0, 152, 6, nullptr, nullptr, mutantexpl8) \
  S(mutantexpl8, 0, 153, 6, nullptr, nullptr, mutantexpl9) \
  S(mutantexpl9, 0, 154, 6, nullptr, nullptr, mutantexpl9) \
  /* imp */ \
  S(impstand, 1, 377, 0, T_Stand, nullptr, impstand) \
  S(imppath1, 1, 377, 20, T_Path, nullptr, imppath1s) \
  S(imppath1s, 1, 377, 5, nullptr, nullptr, imppath2) \
  S(imppath2, 1, 385, 15, T_Path, nullptr, imppath3) \
  S(imppath3, 1, 393, 20, T_Path, nullptr, imppath3s) \
  S(imppath3s, 1, 393, 5, nullptr, nullptr, imppath4) \
  S(imppath4, 1, 401, 15, T_Path, nullptr, imppath1) \
  S(imppain, 1, 409, 10, nullptr, nullptr, impchase1) \
  S(impshoot1, 0, 430, 20, nullptr, nullptr, impshoot2) \
  S(impshoot2, 0, 438, 20, nullptr, T_ImpBallThrow, impshoot3) \
  S(impshoot3, 0, 446, 20, nullptr, nullptr, impchase1) \
  S(impchase1, 1, 377, 10, T_Chase, nullptr, impchase1s) \
  S(impchase1s, 1, 377, 3, nullptr, nullptr, impchase2) \
  S(impchase2, 1, 385, 8, T_Chase, nullptr, impchase3) \
  S(impchase3, 1, 393, 10, T_Chase, nullptr, impchase3s) \
  S(impchase3s, 1, 393, 3, nullptr, nullptr, impchase4) \
  S(impchase4, 1, 401, 8, T_Chase, nullptr, impchase1) \
  S(impdie1, 0, 417, 15, nullptr, A_DeathScream, impdie2) \
  S(impdie2, 0, 418, 15, nullptr, nullptr, impdie3) \
  S(impdie3, 0, 419, 15, nullptr, nullptr, impdie4) \
  S(impdie4, 0, 420, 15, nullptr, nullptr, impdie5) \
  S(impdie5, 0, 421, 0, nullptr, nullptr, impdie5) \
  S(impexpl1, 0, 422, 15, nullptr, A_Slurpie, impexpl2) \
  S(impexpl2, 0, 423, 15, nullptr, nullptr, impexpl3) \
  S(impexpl3, 0, 424, 15, nullptr, nullptr, impexpl4) \
  S(impexpl4, 0, 425, 15, nullptr, nullptr, impexpl5) \
  S(impexpl5, 0, 426, 15, nullptr, nullptr, impexpl6) \
  S(impexpl6, 0, 427, 15, nullptr, nullptr, impexpl7) \
  S(impexpl7, 0, 428, 15, nullptr, nullptr, impexpl8) \
  S(impexpl8, 0, 429, 0, nullptr, nullptr, impexpl8) \
  /* impball */ \
  S(impball1, 0, 91, 6, T_Projectile, nullptr, impball2) \
  S(impball2, 0, 92, 6, T_Projectile, nullptr, impball1) \
  S(impballboom1, 0, 93, 6, nullptr, nullptr, impballboom2) \
  S(impballboom2, 0, 94, 6, nullptr, nullptr, impballboom3) \
  S(impballboom3, 0, 95, 6, nullptr, nullptr, removed) \
  /* pain */ \
  S(painstand, 1, 454, 0, T_Stand, nullptr, painstand) \
  S(painpath1, 1, 454, 20, T_Path, nullptr, painpath1s) \
  S(painpath1s, 1, 454, 5, nullptr, nullptr, painpath2) \
  S(painpath2, 1, 462, 15, T_Path, nullptr, painpath3) \
  S(painpath3, 1, 470, 20, T_Path, nullptr, painpath3s) \
  S(painpath3s, 1, 470, 5, nullptr, nullptr, painpath1) \
  S(painpain, 1, 502, 10, nullptr, nullptr, painchase1) \
  S(painshoot1, 0, 478, 20, nullptr, nullptr, painshoot2) \
  S(painshoot2, 0, 486, 20, nullptr, A_ShootCinderskull, painshoot3) \
  S(painshoot3, 0, 494, 20, nullptr, nullptr, painchase1) \
  S(painchase1, 1, 454, 10, T_Chase, nullptr, painchase1s) \
  S(painchase1s, 1, 454, 3, nullptr, nullptr, painchase2) \
  S(painchase2, 1, 462, 8, T_Chase, nullptr, painchase3) \
  S(painchase3, 1, 470, 10, T_Chase, nullptr, painchase3s) \
  S(painchase3s, 1, 470, 3, nullptr, nullptr, painchase1) \
  S(paindie1, 0, 510, 15, nullptr, A_DeathScream, paindie2) \
  S(paindie2, 0, 511, 15, nullptr, nullptr, paindie3) \
  S(paindie3, 0, 512, 15, nullptr, A_ShootCinderskull, paindie4) \
  S(paindie4, 0, 513, 15, nullptr, nullptr, paindie5) \
  S(paindie5, 0, 514, 15, nullptr, nullptr, removed) \
  /* soul */ \
  S(soulstand, 1, 515, 0, T_Stand, nullptr, soulstand) \
  S(soulpath1, 1, 515, 20, T_Path, nullptr, soulpath1s) \
  S(soulpath1s, 1, 515, 5, nullptr, nullptr, soulpath2) \
  S(soulpath2, 1, 523, 15, T_Path, nullptr, soulpath1) \
  S(soulpain, 1, 531, 10, nullptr, nullptr, soulchase1) \
  S(soulshoot1, 0, 544, 20, nullptr, nullptr, soulshoot2) \
  S(soulshoot2, 0, 552, 20, nullptr, T_Bite, soulchase1) \
  S(soulchase1, 1, 515, 10, T_DemonChase, nullptr, soulchase1s) \
  S(soulchase1s, 1, 515, 3, nullptr, nullptr, soulchase2) \
  S(soulchase2, 1, 523, 8, T_DemonChase, nullptr, soulchase1) \
  S(souldie1, 0, 539, 8, nullptr, A_DeathScream, souldie2) \
  S(souldie2, 0, 540, 8, nullptr, nullptr, souldie3) \
  S(souldie3, 0, 541, 8, nullptr, nullptr, souldie4) \
  S(souldie4, 0, 542, 8, nullptr, nullptr, souldie5) \
  S(souldie5, 0, 543, 8, nullptr, nullptr, removed) \
  /* demon */ \
  S(demonpath1, 1, 171, 20, T_Path, nullptr, demonpath1s) \
  S(demonpath1s, 1, 171, 5, nullptr, nullptr, demonpath2) \
  S(demonpath2, 1, 179, 15, T_Path, nullptr, demonpath3) \
  S(demonpath3, 1, 187, 20, T_Path, nullptr, demonpath3s) \
  S(demonpath3s, 1, 187, 5, nullptr, nullptr, demonpath4) \
  S(demonpath4, 1, 195, 15, T_Path, nullptr, demonpath1) \
  S(demonjump1, 0, 209, 10, nullptr, nullptr, demonjump2) \
  S(demonjump2, 0, 210, 10, nullptr, T_Bite, demonjump3) \
  S(demonjump3, 0, 211, 10, nullptr, nullptr, demonjump4) \
  S(demonjump4, 0, 209, 10, nullptr, nullptr, demonjump5) \
  S(demonjump5, 0, 171, 10, nullptr, nullptr, demonchase1) \
  S(demonpain, 0, 203, 10, nullptr, nullptr, demonchase1) \
  S(demonchase1, 1, 171, 10, T_DemonChase, nullptr, demonchase1s) \
  S(demonchase1s, 1, 171, 3, nullptr, nullptr, demonchase2) \
  S(demonchase2, 1, 179, 8, T_DemonChase, nullptr, demonchase3) \
  S(demonchase3, 1, 187, 10, T_DemonChase, nullptr, demonchase3s) \
  S(demonchase3s, 1, 187, 3, nullptr, nullptr, demonchase4) \
  S(demonchase4, 1, 195, 8, T_DemonChase, nullptr, demonchase1) \
  S(demondie1, 0, 203, 15, nullptr, A_DeathScream, demondie2) \
  S(demondie2, 0, 204, 15, nullptr, nullptr, demondie3) \
  S(demondie3, 0, 205, 15, nullptr, nullptr, demondead) \
  S(demondead, 0, 208, 15, nullptr, nullptr, demondead) \
  /* chainguy */ \
  S(chainguystand, 1, 308, 0, T_Stand, nullptr, chainguystand) \
  S(chainguypath1, 1, 308, 20, T_Path, nullptr, chainguypath1s) \
  S(chainguypath1s, 1, 308, 5, nullptr, nullptr, chainguypath2) \
  S(chainguypath2, 1, 316, 15, T_Path, nullptr, chainguypath3) \
  S(chainguypath3, 1, 324, 20, T_Path, nullptr, chainguypath3s) \
  S(chainguypath3s, 1, 324, 5, nullptr, nullptr, chainguypath4) \
  S(chainguypath4, 1, 332, 15, T_Path, nullptr, chainguypath1) \
  S(chainguypain, 1, 340, 10, nullptr, nullptr, chainguychase1) \
  S(chainguyshoot1, 0, 361, 12, nullptr, T_Shoot, chainguyshoot2) \
  S(chainguyshoot2, 0, 369, 12, nullptr, T_Shoot, chainguychase1) \
  S(chainguychase1, 1, 308, 10, T_Chase, nullptr, chainguychase1s) \
  S(chainguychase1s, 1, 308, 3, nullptr, nullptr, chainguychase2) \
  S(chainguychase2, 1, 316, 8, T_Chase, nullptr, chainguychase3) \
  S(chainguychase3, 1, 324, 10, T_Chase, nullptr, chainguychase3s) \
  S(chainguychase3s, 1, 324, 3, nullptr, nullptr, chainguychase4) \
  S(chainguychase4, 1, 332, 8, T_Chase, nullptr, chainguychase1) \
  S(chainguydie1, 0, 348, 11, nullptr, A_DeathScream, chainguydie2) \
  S(chainguydie2, 0, 349, 11, nullptr, nullptr, chainguydie3) \
  S(chainguydie3, 0, 350, 11, nullptr, nullptr, chainguydie4) \
  S(chainguydie4, 0, 351, 11, nullptr, nullptr, chainguydie5) \
  S(chainguydie5, 0, 354, 0, nullptr, nullptr, chainguydie5) \
  S(chainguyexpl1, 0, 355, 11, nullptr, A_Slurpie, chainguyexpl2) \
  S(chainguyexpl2, 0, 356, 11, nullptr, nullptr, chainguyexpl3) \
  S(chainguyexpl3, 0, 357, 11, nullptr, nullptr, chainguyexpl4) \
  S(chainguyexpl4, 0, 358, 11, nullptr, nullptr, chainguyexpl5) \
  S(chainguyexpl5, 0, 359, 11, nullptr, nullptr, chainguyexpl6) \
  S(chainguyexpl6, 0, 360, 0, nullptr, nullptr, chainguyexpl6) \
  /* shotguy */ \
  S(shotguystand, 1, 238, 0, T_Stand, nullptr, shotguystand) \
  S(shotguypath1, 1, 238, 20, T_Path, nullptr, shotguypath1s) \
  S(shotguypath1s, 1, 238, 5, nullptr, nullptr, shotguypath2) \
  S(shotguypath2, 1, 246, 15, T_Path, nullptr, shotguypath3) \
  S(shotguypath3, 1, 254, 20, T_Path, nullptr, shotguypath3s) \
  S(shotguypath3s, 1, 254, 5, nullptr, nullptr, shotguypath4) \
  S(shotguypath4, 1, 262, 15, T_Path, nullptr, shotguypath1) \
  S(shotguypain, 1, 270, 10, nullptr, nullptr, shotguychase1) \
  S(shotguyshoot1, 0, 292, 20, nullptr, T_Shoot, shotguyshoot2) \
  S(shotguyshoot2, 0, 300, 20, nullptr, nullptr, shotguychase1) \
  S(shotguychase1, 1, 238, 10, T_Chase, nullptr, shotguychase1s) \
  S(shotguychase1s, 1, 238, 3, nullptr, nullptr, shotguychase2) \
  S(shotguychase2, 1, 246, 8, T_Chase, nullptr, shotguychase3) \
  S(shotguychase3, 1, 254, 10, T_Chase, nullptr, shotguychase3s) \
  S(shotguychase3s, 1, 254, 3, nullptr, nullptr, shotguychase4) \
  S(shotguychase4, 1, 262, 8, T_Chase, nullptr, shotguychase1) \
  S(shotguydie1, 0, 278, 7, nullptr, A_DeathScream, shotguydie2) \
  S(shotguydie2, 0, 279, 7, nullptr, nullptr, shotguydie3) \
  S(shotguydie3, 0, 280, 7, nullptr, nullptr, shotguydie4) \
  S(shotguydie4, 0, 281, 7, nullptr, nullptr, shotguydie5) \
  S(shotguydie5, 0, 282, 0, nullptr, nullptr, shotguydie5) \
  S(shotguyexpl1, 0, 283, 7, nullptr, A_Slurpie, shotguyexpl2) \
  S(shotguyexpl2, 0, 284, 7, nullptr, nullptr, shotguyexpl3) \
  S(shotguyexpl3, 0, 285, 7, nullptr, nullptr, shotguyexpl4) \
  S(shotguyexpl4, 0, 286, 7, nullptr, nullptr, shotguyexpl5) \
  S(shotguyexpl5, 0, 287, 7, nullptr, nullptr, shotguyexpl6) \
  S(shotguyexpl6, 0, 288, 7, nullptr, nullptr, shotguyexpl7) \
  S(shotguyexpl7, 0, 289, 7, nullptr, nullptr, shotguyexpl8) \
  S(shotguyexpl8, 0, 290, 7, nullptr, nullptr, shotguyexpl9) \
  S(shotguyexpl9, 0, 291, 0, nullptr, nullptr, shotguyexpl9) \
  /* gorg */ \
  S(gorgstand, 1, 212, 0, T_Stand, nullptr, gorgstand) \
  S(gorgpath1, 1, 212, 20, T_Path, nullptr, gorgpath1s) \
  S(gorgpath1s, 1, 212, 5, nullptr, nullptr, gorgpath1) \
  S(gorgpain, 1, 220, 10, nullptr, nullptr, gorgchase1) \
  S(gorgshoot1, 0, 234, 20, nullptr, nullptr, gorgshoot2) \
  S(gorgshoot2, 0, 235, 20, nullptr, T_GorgBallThrow, gorgshoot3) \
  S(gorgshoot3, 0, 236, 10, nullptr, nullptr, gorgshoot4) \
  S(gorgshoot4, 0, 237, 10, nullptr, nullptr, gorgchase1) \
  S(gorgchase1, 1, 212, 10, T_Chase, nullptr, gorgchase1s) \
  S(gorgchase1s, 1, 212, 3, nullptr, nullptr, gorgchase1) \
  S(gorgdie1, 0, 228, 15, nullptr, A_DeathScream, gorgdie2) \
  S(gorgdie2, 0, 229, 15, nullptr, nullptr, gorgdie3) \
  S(gorgdie3, 0, 230, 15, nullptr, nullptr, gorgdie4) \
  S(gorgdie4, 0, 233, 0, nullptr, nullptr, gorgdie4) \
  /* gorgball */ \
  S(gorgball1, 0, 96, 6, T_Projectile, nullptr, gorgball2) \
  S(gorgball2, 0, 97, 6, T_Projectile, nullptr, gorgball1) \
  S(gorgballboom1, 0, 98, 6, nullptr, nullptr, gorgballboom2) \
  S(gorgballboom2, 0, 99, 6, nullptr, nullptr, gorgballboom3) \
  S(gorgballboom3, 0, 100, 6, nullptr, nullptr, removed) \
  /* tyrx */ \
  S(tyrxstand, 1, 560, 0, T_Stand, nullptr, tyrxstand) \
  S(tyrxchase1, 1, 560, 10, T_Chase, A_MechaSound, tyrxchase1s) \
  S(tyrxchase1s, 1, 560, 3, nullptr, nullptr, tyrxchase2) \
  S(tyrxchase2, 1, 568, 8, T_Chase, nullptr, tyrxchase3) \
  S(tyrxchase3, 1, 576, 10, T_Chase, A_MechaSound, tyrxchase3s) \
  S(tyrxchase3s, 1, 576, 3, nullptr, nullptr, tyrxchase4) \
  S(tyrxchase4, 1, 584, 8, T_Chase, nullptr, tyrxchase1) \
  S(tyrxdie1, 1, 609, 6, nullptr, A_DeathScream, tyrxdie2) \
  S(tyrxdie2, 0, 617, 6, nullptr, nullptr, tyrxdie3) \
  S(tyrxdie3, 0, 618, 6, nullptr, nullptr, tyrxdie4) \
  S(tyrxdie4, 0, 619, 6, nullptr, nullptr, tyrxdie5) \
  S(tyrxdie5, 0, 620, 6, nullptr, nullptr, tyrxdie6) \
  S(tyrxdie6, 0, 621, 6, nullptr, nullptr, tyrxdie7) \
  S(tyrxdie7, 0, 622, 6, nullptr, nullptr, tyrxdie8) \
  S(tyrxdie8, 0, 623, 6, nullptr, nullptr, tyrxdie9) \
  S(tyrxdie9, 0, 624, 6, nullptr, nullptr, tyrxdie10) \
  S(tyrxdie10, 0, 608, 0, nullptr, nullptr, tyrxdie10) \
  S(tyrxshoot1, 0, 592, 30, nullptr, nullptr, tyrxshoot2) \
  S(tyrxshoot2, 0, 600, 10, nullptr, T_MissileThrow, tyrxchase1) \
  /* spider */ \
  S(spiderstand, 1, 625, 0, T_Stand, nullptr, spiderstand) \
  S(spiderchase1, 1, 625, 10, T_Spider, nullptr, spiderchase1s) \
  S(spiderchase1s, 1, 625, 3, nullptr, nullptr, spiderchase2) \
  S(spiderchase2, 1, 633, 8, T_Spider, nullptr, spiderchase3) \
  S(spiderchase3, 1, 641, 10, T_Spider, nullptr, spiderchase3s) \
  S(spiderchase3s, 1, 641, 3, nullptr, nullptr, spiderchase4) \
  S(spiderchase4, 1, 649, 8, T_Spider, nullptr, spiderchase5) \
  S(spiderchase5, 1, 657, 10, T_Spider, nullptr, spiderchase5s) \
  S(spiderchase5s, 1, 657, 3, nullptr, nullptr, spiderchase6) \
  S(spiderchase6, 1, 665, 8, T_Spider, nullptr, spiderchase1) \
  S(spiderdie1, 1, 689, 10, nullptr, A_DeathScream, spiderdie2) \
  S(spiderdie2, 0, 697, 10, nullptr, nullptr, spiderdie3) \
  S(spiderdie3, 0, 698, 10, nullptr, nullptr, spiderdie4) \
  S(spiderdie4, 0, 699, 10, nullptr, nullptr, spiderdie5) \
  S(spiderdie5, 0, 700, 10, nullptr, nullptr, spiderdie6) \
  S(spiderdie6, 0, 701, 10, nullptr, nullptr, spiderdie7) \
  S(spiderdie7, 0, 702, 10, nullptr, nullptr, spiderdie8) \
  S(spiderdie8, 0, 703, 20, nullptr, nullptr, spiderdie8) \
  S(spidershoot1, 0, 673, 10, nullptr, T_PlasmaThrow, spidershoot2) \
  S(spidershoot2, 0, 681, 10, nullptr, T_PlasmaThrow, spidershoot3) \
  S(spidershoot3, 0, 673, 10, nullptr, T_PlasmaThrow, spidershoot4) \
  S(spidershoot4, 0, 681, 10, nullptr, T_PlasmaThrow, spidershoot5) \
  S(spidershoot5, 0, 673, 10, nullptr, T_PlasmaThrow, spidershoot6) \
  S(spidershoot6, 0, 681, 10, nullptr, T_PlasmaThrow, spiderchase1) \
  /* spiderplasma */ \
  S(splasma1, 0, 704, 1, nullptr, T_Projectile, splasma2) \
  S(splasma2, 0, 705, 1, nullptr, T_Projectile, splasma1) \
  S(splasmaboom1, 0, 706, 10, nullptr, nullptr, splasmaboom2) \
  S(splasmaboom2, 0, 707, 10, nullptr, nullptr, splasmaboom3) \
  S(splasmaboom3, 0, 708, 10, nullptr, nullptr, splasmaboom4) \
  S(splasmaboom4, 0, 709, 10, nullptr, nullptr, splasmaboom5) \
  S(splasmaboom5, 0, 710, 1, nullptr, nullptr, removed) \
  /* bulvorn */ \
  S(bulvornstand, 1, 973, 0, T_Stand, nullptr, bulvornstand) \
  S(bulvornchase1, 1, 973, 10, T_Bulvorn, nullptr, bulvornchase1s) \
  S(bulvornchase1s, 1, 981, 3, nullptr, nullptr, bulvornchase2) \
  S(bulvornchase2, 1, 989, 8, T_Bulvorn, nullptr, bulvornchase3) \
  S(bulvornchase3, 1, 997, 10, T_Bulvorn, nullptr, bulvornchase3s) \
  S(bulvornchase3s, 1, 1005, 3, nullptr, nullptr, bulvornchase4) \
  S(bulvornchase4, 1, 1013, 8, T_Bulvorn, nullptr, bulvornchase1) \
  S(bulvorndie1, 1, 1037, 1, nullptr, A_DeathScream, bulvorndie2) \
  S(bulvorndie2, 1, 1038, 10, nullptr, nullptr, bulvorndie3) \
  S(bulvorndie3, 0, 1053, 10, nullptr, nullptr, bulvorndie4) \
  S(bulvorndie4, 0, 1054, 10, nullptr, nullptr, bulvorndie5) \
  S(bulvorndie5, 0, 1055, 10, nullptr, nullptr, bulvorndie6) \
  S(bulvorndie6, 0, 1056, 10, nullptr, nullptr, bulvorndie7) \
  S(bulvorndie7, 0, 1057, 10, nullptr, nullptr, bulvorndie8) \
  S(bulvorndie8, 0, 1058, 10, nullptr, nullptr, bulvorndie9) \
  S(bulvorndie9, 0, 1059, 10, nullptr, nullptr, bulvorndie10) \
  S(bulvorndie10, 0, 1060, 10, nullptr, nullptr, bulvorndie11) \
  S(bulvorndie11, 0, 1061, 10, nullptr, nullptr, bulvorndie12) \
  S(bulvorndie12, 0, 1062, 20, nullptr, nullptr, bulvorndie12) \
  S(bulvornshoot1, 0, 1021, 30, nullptr, A_FatAtkSnd, bulvornshoot2) \
  S(bulvornshoot2, 0, 1029, 10, nullptr, T_FatThrow, bulvornshoot3) \
  S(bulvornshoot3, 0, 1029, 10, nullptr, T_FatThrow, bulvornchase1) \
  /* fatball */ \
  S(fatball, 1, 1063, 6, T_Projectile, nullptr, fatball2) \
  S(fatball2, 1, 1071, 6, T_Projectile, nullptr, fatball) \
  S(fatballboom1, 0, 73, 10, nullptr, nullptr, fatballboom2) \
  S(fatballboom2, 0, 74, 10, nullptr, nullptr, fatballboom3) \
  S(fatballboom3, 0, 75, 1, nullptr, nullptr, removed) \
  /* pyrr */ \
  S(pyrrstand, 1, 1274, 0, T_Stand, nullptr, pyrrstand) \
  S(pyrrchase1, 1, 1274, 10, T_Chase, nullptr, pyrrchase1s) \
  S(pyrrchase1s, 1, 1282, 6, nullptr, nullptr, pyrrchase2) \
  S(pyrrchase2, 1, 1290, 8, T_Chase, nullptr, pyrrchase3) \
  S(pyrrchase3, 1, 1298, 10, T_Chase, nullptr, pyrrchase3s) \
  S(pyrrchase3s, 1, 1306, 6, nullptr, nullptr, pyrrchase4) \
  S(pyrrchase4, 1, 1314, 8, T_Chase, nullptr, pyrrchase1) \
  S(pyrrshoot1, 0, 1322, 10, nullptr, A_PyrrFireSnd, pyrrshoot2) \
  S(pyrrshoot2, 0, 1330, 10, nullptr, nullptr, pyrrshoot3) \
  S(pyrrshoot3, 0, 1338, 10, nullptr, nullptr, pyrrshoot4) \
  S(pyrrshoot4, 0, 1346, 10, nullptr, nullptr, pyrrshoot5) \
  S(pyrrshoot5, 0, 1354, 10, nullptr, nullptr, pyrrshoot6) \
  S(pyrrshoot6, 0, 1362, 10, nullptr, nullptr, pyrrshoot7) \
  S(pyrrshoot7, 0, 1370, 10, nullptr, nullptr, pyrrshoot8) \
  S(pyrrshoot8, 0, 1378, 10, nullptr, nullptr, pyrrshoot9) \
  S(pyrrshoot9, 0, 1386, 10, nullptr, A_PyrrFire, pyrrshoot10) \
  S(pyrrshoot10, 0, 1394, 10, nullptr, nullptr, pyrrchase1) \
  S(pyrrdie1, 1, 1402, 10, nullptr, A_DeathScream, pyrrdie2) \
  S(pyrrdie2, 0, 1410, 10, nullptr, nullptr, pyrrdie3) \
  S(pyrrdie3, 0, 1411, 10, nullptr, nullptr, pyrrdie4) \
  S(pyrrdie4, 0, 1412, 10, nullptr, nullptr, pyrrdie5) \
  S(pyrrdie5, 0, 1413, 10, nullptr, nullptr, pyrrdie6) \
  S(pyrrdie6, 0, 1414, 10, nullptr, nullptr, pyrrdie7) \
  S(pyrrdie7, 0, 1415, 10, nullptr, nullptr, pyrrdie8) \
  S(pyrrdie8, 0, 1416, 10, nullptr, nullptr, pyrrdie9) \
  S(pyrrdie9, 0, 1417, 10, nullptr, nullptr, pyrrdie10) \
  S(pyrrdie10, 0, 1418, 130, nullptr, A_Victory, pyrrdie10) \
  /* pyrrfire */ \
  S(pyrrfire1, 0, 1419, 10, T_Projectile, nullptr, pyrrfire2) \
  S(pyrrfire2, 0, 1420, 10, T_Projectile, nullptr, pyrrfire3) \
  S(pyrrfire3, 0, 1421, 10, T_Projectile, nullptr, pyrrfire4) \
  S(pyrrfire4, 0, 1422, 10, T_Projectile, nullptr, pyrrfire5) \
  S(pyrrfire5, 0, 1423, 10, T_Projectile, nullptr, pyrrfire6) \
  S(pyrrfire6, 0, 1424, 10, T_Projectile, nullptr, pyrrfire7) \
  S(pyrrfire7, 0, 1425, 10, T_Projectile, nullptr, pyrrfire8) \
  S(pyrrfire8, 0, 1426, 10, T_Projectile, nullptr, removed) \
  /* ossivar */ \
  S(ossivarstand, 1, 711, 0, T_Stand, nullptr, ossivarstand) \
  S(ossivarchase1, 1, 711, 10, T_Chase, nullptr, ossivarchase1s) \
  S(ossivarchase1s, 1, 719, 6, nullptr, nullptr, ossivarchase2) \
  S(ossivarchase2, 1, 727, 8, T_Chase, nullptr, ossivarchase3) \
  S(ossivarchase3, 1, 735, 10, T_Chase, nullptr, ossivarchase3s) \
  S(ossivarchase3s, 1, 743, 6, nullptr, nullptr, ossivarchase4) \
  S(ossivarchase4, 1, 751, 8, T_Chase, nullptr, ossivarchase1) \
  S(ossivardie1, 1, 791, 10, nullptr, A_DeathScream, ossivardie2) \
  S(ossivardie2, 1, 799, 10, nullptr, nullptr, ossivardie3) \
  S(ossivardie3, 0, 807, 10, nullptr, nullptr, ossivardie4) \
  S(ossivardie4, 0, 808, 10, nullptr, nullptr, ossivardie5) \
  S(ossivardie5, 0, 809, 10, nullptr, nullptr, ossivardie6) \
  S(ossivardie6, 0, 810, 10, nullptr, nullptr, ossivardie7) \
  S(ossivardie7, 0, 811, 0, nullptr, nullptr, ossivardie7) \
  S(ossivarshoot1, 0, 751, 30, nullptr, nullptr, ossivarshoot2) \
  S(ossivarshoot2, 0, 783, 10, nullptr, T_VarkBallThrow, ossivarshoot3) \
  S(ossivarshoot3, 0, 783, 10, nullptr, T_VarkBallThrow, ossivarchase1) \
  /* boss */ \
  S(bossstand, 1, 812, 0, T_Stand, nullptr, bossstand) \
  S(bosschase1, 1, 812, 6, T_Chase, nullptr, bosschase1s) \
  S(bosschase1s, 1, 812, 4, nullptr, nullptr, bosschase2) \
  S(bosschase2, 1, 820, 2, T_Chase, nullptr, bosschase3) \
  S(bosschase3, 1, 828, 6, T_Chase, nullptr, bosschase3s) \
  S(bosschase3s, 1, 828, 4, nullptr, nullptr, bosschase4) \
  S(bosschase4, 1, 836, 2, T_Chase, nullptr, bosschase1) \
  S(bossdie1, 1, 812, 1, nullptr, A_DeathScream, bossdie2) \
  S(bossdie2, 0, 812, 10, nullptr, nullptr, bossdie3) \
  S(bossdie3, 0, 868, 10, nullptr, A_Slurpie, bossdie4) \
  S(bossdie4, 0, 876, 10, nullptr, nullptr, bossdie5) \
  S(bossdie5, 0, 877, 10, nullptr, nullptr, bossdie6) \
  S(bossdie6, 0, 878, 10, nullptr, nullptr, bossdie7) \
  S(bossdie7, 0, 879, 10, nullptr, nullptr, bossdie8) \
  S(bossdie8, 0, 880, 10, nullptr, nullptr, bossdie9) \
  S(bossdie9, 0, 881, 10, nullptr, nullptr, bossdie10) \
  S(bossdie10, 0, 882, 20, nullptr, nullptr, bossdie10) \
  S(bossshoot1, 0, 844, 30, nullptr, nullptr, bossshoot2) \
  S(bossshoot2, 0, 852, 10, nullptr, nullptr, bossshoot3) \
  S(bossshoot3, 0, 860, 10, nullptr, T_BossObjThrow, bosschase1) \
  /* boss2 */ \
  S(boss2stand, 1, 883, 0, T_Stand, nullptr, boss2stand) \
  S(boss2chase1, 1, 883, 6, T_Chase, nullptr, boss2chase1s) \
  S(boss2chase1s, 1, 883, 4, nullptr, nullptr, boss2chase2) \
  S(boss2chase2, 1, 891, 2, T_Chase, nullptr, boss2chase3) \
  S(boss2chase3, 1, 899, 6, T_Chase, nullptr, boss2chase3s) \
  S(boss2chase3s, 1, 899, 4, nullptr, nullptr, boss2chase4) \
  S(boss2chase4, 1, 907, 2, T_Chase, nullptr, boss2chase1) \
  S(boss2die1, 1, 883, 1, nullptr, A_DeathScream, boss2die2) \
  S(boss2die2, 0, 883, 10, nullptr, nullptr, boss2die3) \
  S(boss2die3, 0, 939, 10, nullptr, A_Slurpie, boss2die4) \
  S(boss2die4, 0, 947, 10, nullptr, nullptr, boss2die5) \
  S(boss2die5, 0, 948, 10, nullptr, nullptr, boss2die6) \
  S(boss2die6, 0, 949, 10, nullptr, nullptr, boss2die7) \
  S(boss2die7, 0, 950, 10, nullptr, nullptr, boss2die8) \
  S(boss2die8, 0, 951, 10, nullptr, nullptr, boss2die9) \
  S(boss2die9, 0, 952, 10, nullptr, nullptr, boss2die10) \
  S(boss2die10, 0, 953, 20, nullptr, nullptr, boss2die10) \
  S(boss2shoot1, 0, 915, 30, nullptr, nullptr, boss2shoot2) \
  S(boss2shoot2, 0, 923, 10, nullptr, nullptr, boss2shoot3) \
  S(boss2shoot3, 0, 931, 10, nullptr, T_BossObjThrow, boss2chase1) \
  /* bossball */ \
  S(bossballobj, 1, 954, 6, T_Projectile, nullptr, bossballobj2) \
  S(bossballobj2, 1, 962, 6, T_Projectile, nullptr, bossballobj) \
  S(bossballboom1, 0, 970, 6, nullptr, nullptr, bossballboom2) \
  S(bossballboom2, 0, 971, 6, nullptr, nullptr, bossballboom3) \
  S(bossballboom3, 0, 972, 6, nullptr, nullptr, removed)
// clang-format on

// The index of every state in actorstates: st_<name>.
enum statenum : int {
// Keeps the name of each S entry and drops the other fields. The enumerators count up from 0 in
// list order, which is also the order of the array's initialisers, so st_rocket is 0,
// st_rocketboom1 is 1, and each index finds its own record. Two entries with the same name would
// not compile.
#define ACTOR_STATE_INDEX(name, ...) st_##name,
  // The enumerator that follows the expanded list, st_count, takes the next free value and so
  // equals the number of entries, 417.
  ACTOR_STATES(ACTOR_STATE_INDEX)
#undef ACTOR_STATE_INDEX
      st_count,
  // Lets "removed" stand in the next column like any state name: the record macro pastes it to
  // st_removed, and StateAddress turns the negative index into a null pointer. It has to come
  // after st_count, because an enumerator following it without a value would restart at 0.
  st_removed = -1,  // the successor of a chain's last state when the actor disappears
};
// Compares the length of the list with the sum of the row counts. If the counts came to more, the
// array would still compile, with zeroed records at its end; this stops the build instead.
static_assert(st_count == NUMACTORSTATES);

// This declaration gives the array external linkage; a constexpr array defined without it would be
// private to its source file. It also lets the records in the definition take the addresses of
// other elements of the same array, so the defining file has to include this header first.
extern const statestruct actorstates[NUMACTORSTATES];

// Each s_ name is a reference to the array element, not a copy. &s_mutantstand is therefore the
// same address as &actorstates[44], and a state pointer taken through a name can be compared with,
// or subtracted from, any other pointer into the array.
#define ACTOR_STATE_NAME(name, ...) inline constexpr const statestruct& s_##name = actorstates[st_##name];
// There is no s_removed, because "removed" has no S entry of its own; it exists only as an index.
ACTOR_STATES(ACTOR_STATE_NAME)
#undef ACTOR_STATE_NAME

// Each table starts where the fixed order puts it.
static_assert(st_rocket == StateTableStart("rocket"));
// Index 4, right after the four rocket states. One rocket state too many would make st_plasma1 5
// and fail here, so the first assertion to fail points at the table before it. The two flight
// states swap every 6 tics, and no successor link leads from them to the five-frame burst; a
// routine has to set st_plasmaboom1's state itself.
static_assert(st_plasma1 == StateTableStart("plasma"));
// Index 11; the state names begin with nova, not with the owner's name. The burst is six frames of
// 6 tics, 36 in all, and GunAttack sits on the fifth, behind 24 tics of plain frames. Moving it to
// another frame changes when the attack comes.
static_assert(st_nova1 == StateTableStart("novaball"));
// Index 19. The standing barrel has no think routine, so unlike the monsters it does not run
// T_Stand, and its only successor is itself. Its death takes 40 tics, with A_Barrel on the second
// frame and A_RocketSplash, the action of the rocket's first burst frame, on the third. It ends in
// removal, so no wreck stays behind.
static_assert(st_barrelstand == StateTableStart("barrel"));
// Index 24. Three frames of 12 tics with no routine on them: 36 tics after it appears the actor is
// removed without any code having to end it.
static_assert(st_blood1 == StateTableStart("blood"));
// Index 27. Built like the blood, with one frame more: four times 12 makes 48 tics before removal.
static_assert(st_puff1 == StateTableStart("puff"));
// Index 31. Same timing as the puff, 48 tics and then removal, with sprites 1198 to 1201 following
// straight on the puff's.
static_assert(st_novasplash1 == StateTableStart("novasplash"));
// Index 35. The four frames form a ring of 24 tics with T_Projectile on each. The table has
// neither a burst nor a link to removal, so the orb's end depends wholly on code.
static_assert(st_hellorb1 == StateTableStart("hellorb"));
// Index 39. In flight it swaps between two rotating frames, eight sprite numbers apart (1427 and
// 1435); the burst uses three plain frames, 18 tics, and then removal. Its five states bring the
// count to 44, where the mutant starts.
static_assert(st_varkball1 == StateTableStart("varkball"));
// Index 44. The patrol cycle lasts 80 tics and the chase cycle 42. The states ending in s repeat
// the sprite before them and carry no think routine, so T_Chase covers 36 of those 42 tics.
// SpawnDeadGuard enters at s_mutantdie4, the last falling frame, which leads on to the body in
// s_mutantdie5.
static_assert(st_mutantstand == StateTableStart("mutant"));
// Index 75, since the mutant has 31 states. The attack is three frames of 20 tics with the throw
// on the middle one, then back to the chase. The impexpl chain takes 7 times 15 = 105 tics before
// it rests on its last frame, where the mutant's reaches its last after 48.
static_assert(st_impstand == StateTableStart("imp"));
// Index 105. Two flight frames that swap, then three burst frames of 6 tics that end in removal.
// As with the plasma, the flight states do not link to the burst.
static_assert(st_impball1 == StateTableStart("impball"));
// Index 110. Its walk has three sprites where the mutant's has four, so painpath3s and painchase3s
// lead straight back to the first frame: 65 tics to a patrol round and 34 to a chase round.
// A_ShootCinderskull stands on an attack frame and again on the third death frame, and the death
// ends in removal, leaving no body.
static_assert(st_painstand == StateTableStart("pain"));
// Index 130. It chases with T_DemonChase, the routine of the demon, and its attack is a T_Bite on
// the second of two frames, which returns directly to the chase. The death is five frames of 8
// tics and then removal, 40 tics in all.
static_assert(st_soulstand == StateTableStart("soul"));
// Index 145. The table opens with the patrol because the demon has no standing state, which
// matches the null stand entry in the roster. The bite comes on the second of five jump frames,
// and the last of them already shows the chase sprite 171, so the change back to the chase starts
// from the same picture number.
static_assert(st_demonpath1 == StateTableStart("demon"));
// Index 167. Both attack frames carry T_Shoot, so one pass of 24 tics holds two shots, with no
// aiming frame ahead of the first.
static_assert(st_chainguystand == StateTableStart("chainguy"));
// Index 194. T_Shoot sits on the first of two 20-tic frames, where the mutant has a 20-tic frame
// before its shot. The fall takes 28 tics to reach the resting body, and the shotguyexpl chain 56.
static_assert(st_shotguystand == StateTableStart("shotguy"));
// Index 224. The patrol and the chase each use a single rotating sprite, 212, split into a
// thinking state and a shorter one without a routine: 25 tics to a patrol round and 13 to a chase
// round. The attack lasts 60 tics with the throw on the second frame.
static_assert(st_gorgstand == StateTableStart("gorg"));
// Index 238. The same shape as the imp's ball, a flight pair and a burst of 18 tics ending in
// removal, with its own sprites 96 to 100.
static_assert(st_gorgball1 == StateTableStart("gorgball"));
// Index 243. There are no patrol states, in line with the null path entry in the roster.
// A_MechaSound sits on the first and fourth states of the 42-tic chase cycle, so the two lie 21
// tics apart. The attack holds a 30-tic frame ahead of the one that throws.
static_assert(st_tyrxstand == StateTableStart("tyrx"));
// Index 262. Its chase runs T_Spider over six sprites, 63 tics to a round. The attack is six
// frames of 10 tics, each with T_PlasmaThrow, so one pass throws six times over 60 tics before it
// returns to the chase.
static_assert(st_spiderstand == StateTableStart("spider"));
// Index 286; the state names begin with splasma. Here T_Projectile stands in the action column
// with 1-tic states, while the other projectile tables have it in the think column. Giving these
// states longer times would therefore not work like lengthening a flight frame elsewhere.
static_assert(st_splasma1 == StateTableStart("spiderplasma"));
// Index 293. It chases with T_Bulvorn, and its s states show sprites of their own (981 and 1005)
// instead of repeating the one before. The attack starts with A_FatAtkSnd on a 30-tic frame,
// followed by two frames that each throw, 50 tics in all.
static_assert(st_bulvornstand == StateTableStart("bulvorn"));
// Index 315; the first flight state is called fatball, without a number. The burst borrows the
// rocket's sprites 73 to 75 but carries no A_RocketSplash, and it is over after 21 tics.
static_assert(st_fatball == StateTableStart("fatball"));
// Index 320. The attack is ten frames of 10 tics: the sound action stands on the first and
// A_PyrrFire on the ninth, behind 80 tics of frames. The last death state names itself as
// successor, lasts 130 tics and carries A_Victory.
static_assert(st_pyrrstand == StateTableStart("pyrr"));
// Index 347. The flight is a straight chain of eight 10-tic frames that ends in removal, so the
// fire is gone after 80 tics even if nothing stops it. The table has no burst, and adding or
// dropping a frame changes how long the fire lasts.
static_assert(st_pyrrfire1 == StateTableStart("pyrrfire"));
// Index 355. The attack opens with sprite 751, the last chase frame, held for 30 tics without a
// routine; then two frames with the same sprite 783 each throw a ball. The chase round takes 48
// tics, as the s states last 6 tics here and not 3.
static_assert(st_ossivarstand == StateTableStart("ossivar"));
// Index 372. The chase cycle takes 24 tics against the mutant's 42, so its legs move faster. The
// attack spends 40 tics on two frames without a routine before T_BossObjThrow on the third, and
// the last death frame names itself, so the body stays.
static_assert(st_bossstand == StateTableStart("boss"));
// Index 392. State for state it has the times and routines of the boss table, T_BossObjThrow
// included, with each sprite number 71 higher: 812 becomes 883, and 860 becomes 931. To keep the
// two in step, a change of timing has to be made in both tables.
static_assert(st_boss2stand == StateTableStart("boss2"));
// Index 412, the last table. Its five states fill the array up to 417. No later start depends on
// its size, so the check of st_count is what catches a state too many or too few here.
static_assert(st_bossballobj == StateTableStart("bossball"));
