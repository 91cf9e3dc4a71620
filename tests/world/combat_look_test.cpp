// A scripted fight drawn with the default data set, for a person to look at: every weapon at rest
// and through its attack, every monster attacking, dying and lying dead, each written as a
// screenshot with the sounds it made listed beside it. It runs only when KARNOK_LOOK_DIR names a
// folder for the pictures (run it under a real display to watch it too).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/grfile.h"
#include "player/movement.h"
#include "player/statusbar.h"
#include "player/weapons.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "shell/level.h"
#include "shell/settings.h"
#include "support/combat_scenario.h"
#include "support/default_data.h"
#include "video/display.h"
#include "video/latches.h"
#include "video/screenshot.h"
#include "view/geometry.h"
#include "view/refresh.h"
#include "view/walls.h"
#include "world/damage.h"
#include "world/sight.h"
#include "world/statetables.h"

namespace {

class CombatLook : public CombatScenario {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("KARNOK_LOOK_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "set KARNOK_LOOK_DIR to a folder for the pictures";
    out_ = std::filesystem::absolute(dir);
    std::filesystem::create_directories(out_);
    CombatScenario::SetUp();
    screenWidth = 640;
    screenHeight = 400;
    screenBits = 8;
    VL_SetVGAPlaneMode();
    data_ = std::make_unique<DefaultDataSet>();
    // The status bar as the game draws it.
    CA_CacheGrChunk(STATUSBARPIC);
    LoadLatchMem();
    std::snprintf(configdir, sizeof configdir, "%s", out_.c_str());
    log_ = std::fopen((out_ / "sounds.txt").c_str(), "a");
  }
  void TearDown() override {
    if (log_) std::fclose(log_);
    FreeLatchMem();
    data_.reset();
    VL_Shutdown();
    CombatScenario::TearDown();
  }

  void Room() {
    LoadMap({
        "##############",
        "#............#",
        "#............#",
        "#>...........#",
        "#............#",
        "#............#",
        "##############",
    });
    NewViewSize(20);
    gamestate.godmode = 1;
  }

  // Writes the screen as NAME.png and lists the sounds heard since the last shot.
  void Shot(const std::string& name) {
    const std::string written = VL_SaveScreenshot();
    if (!written.empty()) std::filesystem::rename(out_ / written, out_ / (name + ".png"));
    std::fprintf(log_, "%s:", name.c_str());
    for (const SoundRequest& r : Heard()) std::fprintf(log_, " %d%s", r.sound, r.positioned ? "@" : "");
    std::fprintf(log_, "\n");
    ClearHeard();
  }

  std::filesystem::path out_;
  std::unique_ptr<DefaultDataSet> data_;
  std::FILE* log_ = nullptr;
};

TEST_F(CombatLook, EveryWeapon) {
  for (int weapon = 0; weapon < NUMWEAPONS; weapon++) {
    Room();
    Arm(weapon);
    Place(et_imp, 6, 3, 0, true);  // something to hit, facing away
    Play(2);
    const std::string base = "weapon" + std::to_string(weapon);
    Shot(base + "-rest");
    Tap(SDLK_LCTRL);
    for (int i = 1; player->state == &s_attack && i < 40; i++) {
      Play(5);
      Shot(base + "-" + std::to_string(i));
    }
    Play(10);
    Shot(base + "-after");
  }
}

// Every picture of every weapon held still: at rest, at the top of the walking bob and in each
// frame its attack shows, at 640 x 400 and 1920 x 1200, with the status bar and without, against a
// bright wall, a dark wall and the open room; named weaponW-FRAME-SIZE-BACKGROUND.
TEST_F(CombatLook, WeaponFrames) {
  struct Size {
    unsigned w, h;
  };
  for (const Size size : {Size{640, 400}, Size{1920, 1200}}) {
    screenWidth = size.w;
    screenHeight = size.h;
    VL_SetVGAPlaneMode();
    const std::string res = std::to_string(size.w) + "x" + std::to_string(size.h);
    for (int weapon = 0; weapon < NUMWEAPONS; weapon++) {
      // The rest, its idle pictures and its bob, then the pictures the attack shows.
      struct Still {
        std::string name;
        int pic, frame;
        bool bob;
      };
      std::vector<Still> stills = {{"rest", 0, 0, false}, {"bob", 0, 0, true}};
      const int idles = weapon == wp_chainsaw ? 2 : weapon == NUMWEAPONS - 1 ? 4 : 1;
      for (int k = 1; k < idles; k++) stills.push_back({"idle" + std::to_string(k), 0, 8 * k, false});
      for (const atkinf& step : attackinfo[weapon]) {
        if (step.tics == 0) break;
        const bool seen =
            std::any_of(stills.begin(), stills.end(), [&](const Still& s) { return s.pic == step.frame; });
        if (!seen) stills.push_back({"pic" + std::to_string(step.frame), step.frame, 0, false});
      }
      for (const auto& [background, wall] : {std::pair{"bright", 92}, {"dark", 42}, {"room", 0}}) {
        for (const int view : {20, 22}) {
          Room();
          NewViewSize(view);
          Arm(weapon);
          gamestate.godmode = 0;
          if (wall) {
            for (int y = 0; y < 7; y++) tilemap[13][y] = static_cast<std::uint8_t>(wall);
            player->x = 12 * 65536 + 0x6000;
          }
          for (const Still& still : stills) {
            gamestate.weaponpic = static_cast<std::int16_t>(still.pic);
            gamestate.bobx = static_cast<std::int16_t>(still.bob ? 30 * (size.h / 200) : 0);
            gamestate.boby = static_cast<std::int16_t>(still.bob ? 15 * (size.h / 200) : 0);
            frameon = still.frame;
            std::memset(spotvis, 0, sizeof spotvis);
            spotvis[player->tilex][player->tiley] = 1;
            Uint8* pixels = VL_LockSurface(screenBuffer);
            ASSERT_NE(pixels, nullptr);
            vbuf = pixels + screenofs;
            vbufPitch = bufferPitch;
            DrawPlayView();
            DrawStatusDisplay();
            VL_UnlockSurface(screenBuffer);
            Shot("weapon" + std::to_string(weapon) + "-" + still.name + "-" + res + "-" + background +
                 (view == 20 ? "" : "-full"));
          }
        }
      }
    }
  }
}

TEST_F(CombatLook, EveryMonster) {
  const enemy_t kinds[] = {et_mutant, et_chainguy, et_gorg,    et_demon, et_tyrx,
                           et_spider, et_ossivar,  et_shotguy, et_imp,   et_pain,
                           et_soul,   et_bulvorn,  et_boss,    et_boss2, et_pyrr};
  for (enemy_t which : kinds) {
    Room();
    Arm(wp_pistol);
    objstruct* ob = Place(which, 5, 3, 2);
    FirstSighting(ob);
    const std::string base = "monster" + std::to_string(which);
    int shots = 0;
    Play(400, [&](int frame) {
      if (frame % 8 == 0 && shots < 12) Shot(base + "-" + std::to_string(shots++));
      return ob->state != nullptr;
    });
    // Killed just so: the normal death.
    DamageActor(ob, static_cast<unsigned>(ob->hitpoints));
    for (int i = 0; i < 8; i++) {
      Play(8);
      Shot(base + "-die" + std::to_string(i));
    }
    Play(200);
    Shot(base + "-corpse");
    if (playstate != ps_playing) break;  // the pyrr's death wins the game
  }
}

TEST_F(CombatLook, GibDeaths) {
  for (enemy_t which : {et_mutant, et_chainguy, et_shotguy, et_imp}) {
    Room();
    objstruct* ob = Place(which, 5, 3, 2, true);
    FirstSighting(ob);
    DamageActor(ob, 1000);
    const std::string base = "gib" + std::to_string(which);
    for (int i = 0; i < 8; i++) {
      Play(8);
      Shot(base + "-" + std::to_string(i));
    }
  }
}

// The first maps on normal: the player, unhurt, is put within sight of each monster in turn and
// fights it with every weapon by turns, a picture every second.
TEST_F(CombatLook, TheFirstMaps) {
  for (int map = 0; map < 3; map++) {
    NewGame(2, 0);
    startgame = false;
    gamestate.mapnum = static_cast<std::int16_t>(map);
    SetupGameLevel();
    playstate = ps_playing;
    NewViewSize(20);
    gamestate.godmode = 1;
    gamestate.weaponsowned = 0x1ff;
    int weapon = wp_pistol, frames = 0;
    objstruct* target = nullptr;
    Hold(SDLK_LCTRL);
    Play(4000, [&](int frame) {
      frames = frame;
      Arm(weapon);  // plenty of ammunition
      if (!target || !(target->flags & AF_SHOOTABLE)) {
        target = nullptr;
        for (objstruct* ob = player->next; ob && !target; ob = ob->next) {
          if (!(ob->flags & AF_SHOOTABLE) || ob->objclass == oc_barrel) continue;
          // A free tile two to four tiles off from which the monster is in sight.
          for (int d = 2; d <= 4 && !target; d++)
            for (const auto& step : {std::pair{d, 0}, {-d, 0}, {0, d}, {0, -d}}) {
              const int x = ob->tilex + step.first, y = ob->tiley + step.second;
              if (!OnMap(x, y) || actorat[x][y] || tilemap[x][y]) continue;
              player->x = (x << 16) + 0x8000;
              player->y = (y << 16) + 0x8000;
              player->tilex = static_cast<std::uint16_t>(x);
              player->tiley = static_cast<std::uint16_t>(y);
              player->area = static_cast<std::uint8_t>(MapSpot(x, y, 0) - AREATILE);
              plux = static_cast<std::uint16_t>(player->x >> 8);
              pluy = static_cast<std::uint16_t>(player->y >> 8);
              if (CheckLine(ob)) {
                target = ob;
                break;
              }
            }
        }
        if (!target) {
          int alive = 0;
          for (objstruct* ob = player->next; ob; ob = ob->next) alive += (ob->flags & AF_SHOOTABLE) != 0;
          std::fprintf(log_, "no target among %d shootable\n", alive);
          return false;  // every monster within reach is dead
        }
        weapon = weapon % 8 + 1;  // the next weapon, 1 to 8
        if (weapon == wp_fists) weapon = wp_chainsaw;
      }
      player->angle = static_cast<std::int16_t>(AngleTowards(player->x, player->y, target->x, target->y));
      // Released for a frame now and then: the single-shot weapons fire once a press.
      if (frame % 12 == 0)
        Release(SDLK_LCTRL);
      else if (frame % 12 == 1)
        Hold(SDLK_LCTRL);
      if (frame % 70 == 0) Shot("map" + std::to_string(map) + "-" + std::to_string(frame / 70));
      return playstate == ps_playing;
    });
    Release(SDLK_LCTRL);
    std::fprintf(log_, "map %d: %d kills of %d in %d frames\n", map, gamestate.kills, gamestate.killstotal,
                 frames);
  }
}

}  // namespace
