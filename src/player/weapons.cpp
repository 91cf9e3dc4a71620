/*
 * Runs the player's weapons as timed step sequences taken from attackinfo. Cmd_Fire enters step 0,
 * T_Attack then spends each frame's tics on the steps and carries out their attack codes, and
 * FireWeaponInHand turns a firing step into rays or a projectile and a charge of ammunition. The
 * parts share gamestate: selectedweapon is the latest choice, weaponinhand is what fires, and
 * pendingweapon lags behind the choice when it is made during an attack. The end of a sequence
 * compares them and may start a change, which ChangeWeaponAnim carries out by lowering and
 * raising, swapping the weapon in hand at the bottom.
 */
#include "player/weapons.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio/sound.h"
#include "input/controls.h"
#include "input/frametics.h"
#include "input/in_input.h"
#include "player/movement.h"
#include "player/statusbar.h"
#include "player/use.h"
#include "shell/gamestate.h"
#include "video/random.h"
#include "view/geometry.h"
#include "view/look.h"
#include "world/attacks.h"
#include "world/damage.h"
#include "world/doors.h"
#include "world/sight.h"
#include "world/statetables.h"
#include "world/worldmap.h"

// clang-format off
const std::array<std::array<atkinf, MAXATTACKSTEPS>, NUMWEAPONS> attackinfo = {{
    {{{8, 2, 2}, {8, 0, 3}, {8, -1, 2}}},                                              // fists
    {{{6, 0, 4}, {6, 2, 4}, {6, 3, 6}, {6, -1, 6}}},                                   // chainsaw
    {{{8, 1, 1}, {8, 0, 2}, {8, 0, 3}, {8, -1, 4}}},                                   // pistol
    {{{8, 1, 1}, {8, 0, 2}, {8, 0, 3}, {16, 0, 4}, {16, 0, 5}, {16, 0, 4}, {16, -1, 3}}},  // shotgun
    {{{8, 1, 1}, {8, 0, 2}, {16, 0, 3}, {16, 5, 4}, {16, 0, 5}, {16, 6, 6}, {16, 0, 8},
      {16, 7, 9}, {16, -1, 10}}},                                                      // Twinbore
    {{{8, 0, 0}, {8, 1, 2}, {8, 4, 3}, {8, -1, 1}}},                                   // chaingun
    {{{8, 0, 1}, {8, 1, 2}, {8, 0, 3}, {8, 0, 4}, {8, 0, 5}, {60, 0, 0}, {8, -1, 0}}},  // rockets
    {{{8, 1, 1}, {8, 4, 2}, {40, 0, 3}, {18, -1, 3}}},                                 // plasma gun
    {{{30, 8, 0}, {12, 1, 2}, {12, 0, 4}, {12, 0, 6}, {70, 0, 0}, {8, -1, 0}}},        // Novacannon
    {{{6, 1, 3}, {6, 0, 4}, {6, 0, 5}, {6, 0, 6}, {70, 0, 7}, {6, 0, 8}, {6, 0, 9},
      {6, 0, 10}, {6, -1, 11}}},                                                       // special
}};
// clang-format on

const std::array<int, NUMWEAPONS - 1> weaponkeys = {SDLK_1, SDLK_8, SDLK_2, SDLK_3, SDLK_3,
                                                    SDLK_4, SDLK_5, SDLK_6, SDLK_7};

namespace {

constexpr double SHOTPI = 3.141592657;
constexpr std::int32_t SHOTSTEP = 2048;     // a hit-scan ray's step, 1/32 tile
constexpr std::int32_t SHOTREACH = 0x3fff;  // how near a ray passes an actor it hits

// weaponsowned holds one bit per weapon number, so weapon 3 is owned when the bit of value 8 is
// set.
bool Owns(int weapon) { return (gamestate.weaponsowned >> weapon) & 1; }

// Sets both flags together: weaponswitch keeps Cmd_Fire from attacking until the weapon is up
// again, and weaponlowering selects the first half of ChangeWeaponAnim. Called while a weapon is
// still rising, it sends that weapon down again from the height it has reached.
void StartWeaponSwitch() { gamestate.weaponswitch = gamestate.weaponlowering = 1; }

bool AttackRunning() { return gamestate.weaponpic > 0 || gamestate.attackstep > 0; }

bool IsWeapon(int weapon) { return weapon >= 0 && weapon < NUMWEAPONS; }

// Charges one shot. Nothing here stops a count from going below zero, so the caller must have
// passed ChkAtkAmmo first.
void TakeAmmo(int weapon) {
  switch (weapon) {
    case wp_pistol:
    case wp_chaingun:
      gamestate.bullets--;
      break;
    case wp_shotgun:
      gamestate.shells--;
      break;
    case wp_twinbore:
      gamestate.shells = static_cast<std::int16_t>(gamestate.shells - 2);
      break;
    case wp_rocketlauncher:
      gamestate.rockets--;
      break;
    case wp_plasmagun:
      gamestate.cells--;
      break;
    case wp_novacannon:
      gamestate.cells = static_cast<std::int16_t>(gamestate.cells - 40);
      break;
    default:
      break;
  }
}

void FireWeaponInHand(objstruct* ob) {
  const int weapon = gamestate.weaponinhand;
  // A sequence can hold several firing steps, as the chaingun's does, so the ammunition is checked
  // for each shot.
  if (!ChkAtkAmmo(weapon)) return;
  switch (weapon) {
    case wp_pistol:
    case wp_shotgun:
    case wp_twinbore:
    case wp_chaingun:
      GunAttack(ob);
      break;
    case wp_rocketlauncher:
      RocketLauncherAttack(ob);
      break;
    case wp_plasmagun:
      PlasmaGunAttack(ob);
      break;
    case wp_novacannon:
      NovaGunAttack(ob);
      break;
    case wp_special:
      HellOrbAttack(ob);
      break;
    default:
      break;
  }
  // The ammunition goes after the shot because the projectile attacks look at the count
  // themselves: with 1 rocket left, taking it first would leave RocketLauncherAttack nothing to
  // fire.
  TakeAmmo(weapon);
}

// The weapon the player changes to when the attack ends.
void ChooseWeaponAfterAttack() {
  // This block and the next can both apply in one call: with the Twinbore in hand and 1 shell
  // left, the shotgun picked here is replaced by the search below.
  if (gamestate.shells <= 1 && gamestate.selectedweapon == wp_twinbore) {
    gamestate.pendingweapon = gamestate.selectedweapon = wp_shotgun;
    StartWeaponSwitch();
  } else if (gamestate.cells <= 39 && gamestate.selectedweapon == wp_novacannon) {
    gamestate.pendingweapon = gamestate.selectedweapon = wp_plasmagun;
    StartWeaponSwitch();
  }

  if (!ChkAtkAmmo(gamestate.weaponinhand) && gamestate.pendingweapon != wp_fists) {
    gamestate.selectedweapon = wp_fists;
    StartWeaponSwitch();
    // Runs upward and lets later matches overwrite earlier ones, so the highest-numbered owned
    // weapon with ammunition wins, and the fists set above remain when none qualifies. The
    // chainsaw lies below the range and is not picked.
    for (int weapon = wp_pistol; weapon <= wp_special; weapon++)
      if (ChkAtkAmmo(weapon) && Owns(weapon)) gamestate.selectedweapon = weapon;
  } else if (gamestate.selectedweapon != gamestate.pendingweapon) {
    // TakeUpWeapon changes just selectedweapon during an attack, so a difference from
    // pendingweapon here means that another weapon was chosen meanwhile and its change is still
    // due.
    StartWeaponSwitch();
  }
}

// spread is the largest deviation of a ray in whole degrees to either side, rays is how many are
// traced per shot, and nova selects the heavier damage and the splash in TraceShot.
struct ShotKind {
  int spread, rays;
  bool nova;
};

// One ray from the player at an angle: it marches until a wall stops it or it reaches actors,
// every one of which within reach of the point is hit. Nothing changes which actors are shootable
// before the ray hits, so they are gathered once, in list order, rather than at every step.
void TraceShot(objstruct* ob, double angle, bool nova) {
  // Static, so its storage is reused from ray to ray. It is refilled each time because an earlier
  // ray of the same shot may have changed which actors are shootable.
  static std::vector<objstruct*> targets;
  targets.clear();
  for (objstruct* check = player->next; check; check = check->next)
    if (check->flags & AF_SHOOTABLE) targets.push_back(check);

  const double radians = angle * SHOTPI / 180.0;
  // Positions are fixed point with 65536 to a tile: at 0 degrees stepx is 2048 and stepy 0, so 32
  // steps cross a tile.
  const auto stepx = static_cast<std::int32_t>(std::cos(radians) * SHOTSTEP);
  const auto stepy = static_cast<std::int32_t>(std::sin(radians) * SHOTSTEP);
  // The ray starts at the player even when ob is the Novacannon's ball; ob matters just for the
  // puff on a wall.
  std::int32_t x = player->x, y = player->y;
  for (;;) {
    x += stepx;
    // World y grows downward while angles turn counterclockwise, hence the subtraction.
    y -= stepy;
    // The wall test comes before the actors, so a point inside a blocking tile hits nobody,
    // however near an actor stands.
    if (TileStopsShots(x >> TILESHIFT, y >> TILESHIFT)) {
      if (!nova && OnMap(x >> TILESHIFT, y >> TILESHIFT)) T_BulletPuff(x, y, ob);
      return;
    }
    bool hit = false;
    for (objstruct* check : targets) {
      // The reach is a square, not a circle: 0x3fff is just under a quarter tile, and both axes
      // must lie within it.
      if (std::abs(check->x - x) > SHOTREACH || std::abs(check->y - y) > SHOTREACH) continue;
      hit = true;
      int damage;
      if (nova) {
        // Gives 49 to 86 for each ray, against 5 to 14 for a bullet below.
        damage = US_RndT() % 38 + 49;
        T_NovaSplash(x, y, check);
      } else {
        damage = US_RndT() % 10 + 5;
        if (check->objclass == oc_barrel)
          T_BulletPuff(x, y, check);
        else
          T_BloodSplatter(x, y, check);
      }
      DamageActor(check, static_cast<unsigned>(damage));
    }
    // Tested after the whole list, so actors standing close together all take the hit at the same
    // point; the ray then goes no further.
    if (hit) return;
  }
}

void SpawnPlayerProjectile(const objstruct* ob, const statestruct& state, classtype objclass) {
  SpawnProjectile(ob, state, objclass, ob->angle, PLAYERPROJECTILESPEED,
                  AF_PLAYERMISSILE | AF_NOMARK | AF_MARKIFFREE);
}

}  // namespace

// The limits mirror the charges in TakeAmmo and must change with them: with 1 shell the shotgun
// passes and the Twinbore fails, with 39 cells the plasma gun passes and the Novacannon fails.
bool ChkAtkAmmo(int weapon) {
  switch (weapon) {
    case wp_fists:
    case wp_chainsaw:
    case wp_special:
      return true;
    case wp_pistol:
    case wp_chaingun:
      return gamestate.bullets > 0;
    case wp_shotgun:
      return gamestate.shells > 0;
    case wp_twinbore:
      return gamestate.shells > 1;
    case wp_rocketlauncher:
      return gamestate.rockets > 0;
    case wp_plasmagun:
      return gamestate.cells > 0;
    case wp_novacannon:
      return gamestate.cells > 39;
    default:
      return false;
  }
}

void Cmd_Fire() {
  // No weapon in hand (the death sequence, or a weapon number a saved game made up): no attack.
  if (gamestate.weaponswitch || !IsWeapon(gamestate.weaponinhand)) return;
  // Marks the press as held because T_Attack clears an attack button that is down but not held,
  // and the repeat steps read that button.
  buttonheld[BUTTON_ATTACK] = true;
  player->state = &s_attack;
  const atkinf& first = attackinfo[gamestate.weaponinhand][0];
  gamestate.attackstep = 0;
  // The first step's tics are waited here before its attack code runs, and T_Attack adds them
  // again afterwards: the pistol waits 8 tics, fires, then waits another 8.
  gamestate.attackdelay = first.tics;
  gamestate.weaponpic = first.frame;
}

void T_Attack(objstruct* ob) {
  UpdateFace();
  for (int button : {BUTTON_USE, BUTTON_ATTACK})
    if (buttonstate[button] && !buttonheld[button]) buttonstate[button] = false;

  MovePlayerByControls(ob);

  // Without a weapon in hand, or at a step no sequence has, the attack simply ends.
  if (!IsWeapon(gamestate.weaponinhand) || gamestate.attackstep < 0 ||
      gamestate.attackstep >= MAXATTACKSTEPS - 1) {
    ob->state = &s_player;
    gamestate.weaponpic = gamestate.attackstep = 0;
    return;
  }

  gamestate.attackdelay = static_cast<std::int16_t>(gamestate.attackdelay - tics);
  // A long frame may run several steps, and the overshoot is kept: with 8 tics left and a frame of
  // 10 the delay is -2, and an 8-tic step then leaves 6.
  while (gamestate.attackdelay <= 0) {
    const auto& steps = attackinfo[gamestate.weaponinhand];
    const atkinf step = steps[gamestate.attackstep];
    // Every sequence ends in its -1 step; an empty slot past it ends a step number from a saved
    // game that the sequence never reaches.
    switch (step.tics ? step.attack : std::int8_t{atk_end}) {
      case atk_end:
        ob->state = &s_player;
        ChooseWeaponAfterAttack();
        // Zeroing both makes AttackRunning false, so TakeUpWeapon can start a change at once
        // again.
        gamestate.weaponpic = gamestate.attackstep = 0;
        return;
      case atk_fire:
        // Without cells the following step is skipped too: the extra increment adds to the one at
        // the loop's end, so the plasma gun goes from step 0 to step 2 and passes over its
        // repeat-fire step.
        if (gamestate.selectedweapon == wp_plasmagun && gamestate.cells <= 0)
          gamestate.attackstep++;
        else
          FireWeaponInHand(ob);
        break;
      case atk_melee:
        KnifeAttack(ob);
        break;
      case atk_repeat:
        // Going back 2 and then on by 1 at the loop's end returns to the step before: the
        // chainsaw's repeat at step 2 leads to its melee step 1 again.
        if (ChkAtkAmmo(gamestate.selectedweapon) && buttonstate[BUTTON_ATTACK])
          gamestate.attackstep = static_cast<std::int16_t>(gamestate.attackstep - 2);
        break;
      case atk_repeatfire:
        // This code loops back and also fires, so the chaingun shoots at both step 1 and step 2 of
        // a round. At the plasma gun's step 1 the number passes through -1 and is 0 after the
        // increment.
        if (ChkAtkAmmo(gamestate.pendingweapon)) {
          if (buttonstate[BUTTON_ATTACK])
            gamestate.attackstep = static_cast<std::int16_t>(gamestate.attackstep - 2);
          FireWeaponInHand(ob);
        }
        break;
      case atk_twinboreopen:
        SD_PlaySound(SND_TWINBORE_OPEN);
        break;
      case atk_twinboreload:
        SD_PlaySound(SND_TWINBORE_LOAD);
        break;
      case atk_twinboreclose:
        SD_PlaySound(SND_TWINBORE_CLOSE);
        break;
      case atk_novafire:
        SD_PlaySound(SND_NOVA_FIRE);
        break;
      default:
        break;
    }
    gamestate.attackdelay = static_cast<std::int16_t>(gamestate.attackdelay + step.tics);
    gamestate.attackstep++;
    // The picture is already that of the coming step, while the delay added above belongs to the
    // step just done.
    gamestate.weaponpic = steps[gamestate.attackstep].frame;
  }
}

void TakeUpWeapon(int weapon) {
  gamestate.selectedweapon = weapon;
  if (AttackRunning()) return;
  gamestate.pendingweapon = weapon;
  StartWeaponSwitch();
}

void CheckWeaponChange() {
  if (!ChkAtkAmmo(gamestate.selectedweapon)) return;  // the end of the attack chooses
  // Stops short of wp_special because weaponkeys has no entry for it.
  for (int weapon = wp_fists; weapon < wp_special; weapon++) {
    // Skipping the selected weapon lets a shared key toggle: 3 stands for both the shotgun and the
    // Twinbore, so with the shotgun selected the loop passes on to the Twinbore, and the next
    // press leads back.
    if (!Keyboard[weaponkeys[weapon]] || weapon == gamestate.selectedweapon) continue;
    if (!Owns(weapon) || !ChkAtkAmmo(weapon)) continue;
    TakeUpWeapon(weapon);
    return;
  }
}

// Moves the weapon by 10 a call between 0 (up) and 200 (down), whatever the frame's tics, so a
// full change takes 20 calls down and 20 up.
void ChangeWeaponAnim() {
  if (!gamestate.weaponswitch) return;
  if (gamestate.weaponlowering) {
    gamestate.weaponheight = static_cast<std::int16_t>(gamestate.weaponheight + 10);
    if (gamestate.weaponheight >= 200) {
      gamestate.weaponlowering = 0;
      // The selection is read at the bottom, not when the change began, so a choice altered while
      // the weapon goes down still counts.
      gamestate.weaponinhand = gamestate.selectedweapon;
      gamestate.pendingweapon = gamestate.weaponinhand;
    }
  } else {
    gamestate.weaponheight = static_cast<std::int16_t>(gamestate.weaponheight - 10);
    if (gamestate.weaponheight <= 0) {
      gamestate.weaponheight = 0;
      gamestate.weaponswitch = 0;
    }
  }
}

// Fires one shot as a bundle of rays, each deflected on its own. Ammunition is neither checked nor
// charged here: FireWeaponInHand does both, and a ball's burst was paid for at launch.
void GunAttack(objstruct* ob) {
  // The Novacannon's ball fires its spray itself when it bursts, whatever is in hand by then.
  const bool burst = ob->objclass == oc_novaball;
  const int weapon = burst ? static_cast<int>(wp_novacannon) : gamestate.weaponinhand;

  if (!burst) {
    switch (gamestate.selectedweapon) {
      case wp_pistol:
      case wp_chaingun:
        SD_PlaySound(SND_PISTOL);
        break;
      case wp_shotgun:
        SD_PlaySound(SND_SHOTGUN);
        break;
      case wp_twinbore:
        SD_PlaySound(SND_TWINBORE_FIRE);
        break;
      default:
        break;
    }
  }
  madenoise = true;

  ShotKind shot;
  switch (weapon) {
    case wp_pistol:
      shot = {1, 1, false};
      break;
    case wp_shotgun:
      shot = {3, 7, false};
      break;
    case wp_twinbore:
      shot = {3, 20, false};
      break;
    case wp_chaingun:
      shot = {3, 1, false};
      break;
    case wp_novacannon:
      shot = {22, 40, true};
      break;
    default:
      return;
  }

  for (int ray = 0; ray < shot.rays; ray++) {
    int angle = player->angle;
    if (shot.spread) {
      // One draw picks the side, the next 0 to spread degrees: a spread of 3 gives -3 to +3, with
      // 0 reachable from both sides. The angle may leave the range 0 to 359, which sine and cosine
      // accept.
      if (US_RndT() > 127)
        angle -= US_RndT() % (shot.spread + 1);
      else
        angle += US_RndT() % (shot.spread + 1);
    }
    TraceShot(ob, angle, shot.nova);
  }
}

// Strikes a single actor, the nearest by depth among the visible and shootable ones close to the
// aim's centre. Unlike GunAttack it leaves madenoise alone.
void KnifeAttack(objstruct* ob) {
  objstruct* closest = nullptr;
  std::int32_t closestdepth = 0;
  for (objstruct* check = ob->next; check; check = check->next) {
    if ((check->flags & (AF_SHOOTABLE | AF_VISIBLE)) != (AF_SHOOTABLE | AF_VISIBLE)) continue;
    const ViewProjection& aim = LookProjection();
    if (std::abs(check->spritex - aim.centerx) >= aim.shootdelta) continue;
    if (!closest || check->depth < closestdepth) {
      closest = check;
      closestdepth = check->depth;
    }
  }

  const bool chainsaw = gamestate.selectedweapon == wp_chainsaw;
  // closestdepth means something just when closest is set, so the null test comes first. A miss is
  // heard from the chainsaw but not from the fists.
  if (!closest || closestdepth > MELEERANGE) {
    if (chainsaw) SD_PlaySound(SND_SAW_FULL);
    return;
  }
  if (chainsaw)
    SD_PlaySound(SND_SAW_HIT);
  else if (gamestate.selectedweapon == wp_fists)
    SD_PlaySound(SND_PUNCH);
  // A roll of 255 gives 15 and, with berserk, 150; a roll below 16 gives 0 either way.
  int damage = US_RndT() >> 4;
  if (gamestate.berserk) damage *= 10;
  DamageActor(closest, static_cast<unsigned>(damage));
}

void RocketLauncherAttack(objstruct* ob) {
  // Checks the count but does not lower it; the charge is left to TakeAmmo, as in the plasma and
  // Novacannon attacks.
  if (gamestate.rockets <= 0) return;
  madenoise = true;
  SD_PlaySound(SND_ROCKET_LAUNCH);
  SpawnPlayerProjectile(ob, s_rocket, oc_rocket);
}

void PlasmaGunAttack(objstruct* ob) {
  if (gamestate.cells <= 0) return;
  madenoise = true;
  SD_PlaySound(SND_PLASMA);
  SpawnPlayerProjectile(ob, s_plasma1, oc_plasma);
}

void NovaGunAttack(objstruct* ob) {
  // Needs the full charge of 40 cells. No sound is started here because the sequence plays
  // SND_NOVA_FIRE in its first step, 30 tics before the ball leaves.
  if (gamestate.cells < 40) return;
  madenoise = true;
  SpawnPlayerProjectile(ob, s_nova1, oc_novaball);
}

void HellOrbAttack(objstruct* ob) {
  SD_PlaySound(SND_BOSS_SPIT);
  SpawnPlayerProjectile(ob, s_hellorb1, oc_hellorb);
}
