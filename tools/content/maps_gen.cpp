#include "content/maps_gen.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <map>
#include <vector>

#include "content/maps_theme.h"

using namespace mapcode;

namespace {

// Once this many layouts have failed, GenerateLevel gives up and reports -1 attempts, which
// BuildLevelMaps turns into an exception.
constexpr int kMaxAttempts = 400;
constexpr int kMaxRooms = 37;  // one area code per room

using Rng = MapRng;

// Right and bottom edges are exclusive: x = 1 and w = 5 cover columns 1 to 5, and x + w = 6 is the
// wall column beside them. The loops over rooms rely on this.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  int area() const { return w * h; }
};

// Tiles are numbered row by row, so a step of 1 moves east and a step of kMapSide moves south.
constexpr int Idx(int x, int y) { return y * kMapSide + x; }
constexpr int TileX(int t) { return t % kMapSide; }
constexpr int TileY(int t) { return t / kMapSide; }
// Distance with diagonal steps counted as one; a distance of at most 1 means the 3 x 3 block
// around a tile.
int Chebyshev(int a, int b) { return std::max(std::abs(TileX(a) - TileX(b)), std::abs(TileY(a) - TileY(b))); }

// Normal rooms form the tree that the player walks. Void rooms become solid wall, and Secret ones
// are entered through a push wall or a lift wall and stay out of the tree.
enum class RoomKind { Normal, Void, Secret };

struct Room {
  Rect r;
  RoomKind kind = RoomKind::Normal;
  int area = -1;
  int wall = 0, floor = 0, ceiling = 0, priority = 0;
  bool courtyard = false, accented = false;
  int parent = -1, depth = -1, zone = 0;
  int entrance = -1;  // door tile towards the start
  bool onPath = false, loop = false;
  const MapTheme* theme = nullptr;  // the look the room takes: the level's, or the one mixed in
  std::vector<int> children;
};

// Two rooms that share a stretch of wall, with the wall tiles a door could take.
struct Link {
  // The lower room index comes first. Which room is the parent is a matter for the tree, not for
  // this order.
  int a = 0, b = 0;
  bool vertical = false;  // a vertical door: the passage runs east-west
  // Ordered from north to south or from west to east without gaps, so the ends of the list are the
  // ends of the shared wall. AddDoor and AddArch rely on that.
  std::vector<int> tiles;
};

// Lock 0 is a plain door, and locks 1 and up in PlaceLocks belong to keys. PlaceDoors gives 5 to
// an exit door that has no key lock and 6 to a random few.
struct Door {
  int tile = 0, lock = 0, a = 0, b = 0;
  bool vertical = false;
};

struct Secret {
  // dx and dy are a single step from the parent room into the secret one, the way the wall moves;
  // one of the two is zero.
  int room = 0, parent = 0, wallTile = 0, dx = 0, dy = 0;
  bool vault = false;   // opened by a lift switch in the parent room rather than by a push
  bool hinted = false;  // the secret wall differs a little from the walls around it
};

// Monster kinds a level draws from: plane-1 codes of the standing and patrolling forms
// (0: none) and the step between the all, normal+ and hard ranges.
struct MonsterKind {
  // The finished code is the base plus step times the difficulty tier plus the facing. A standing
  // kMutant on tier 1 facing north is 108 + 36 + 1 = 145.
  uint16_t stand, patrol;
  int step;
};
// Used as an index into kMonsters and into the weight list, so the order here and the rows of the
// table must match.
enum Monster { kMutant, kChainguy, kGorg, kDemon, kShotguy, kImp, kPain, kSoul, kMonsterKinds };
constexpr std::array<MonsterKind, kMonsterKinds> kMonsters = {{{108, 112, 36},
                                                               {116, 120, 36},
                                                               {126, 130, 36},
                                                               {0, 138, 36},
                                                               {216, 220, 18},
                                                               {260, 264, 8},
                                                               {284, 288, 8},
                                                               {308, 312, 8}}};

// Patrol arrows: the movement direction a monster turns to, plus one.
constexpr uint16_t kArrowEast = 1, kArrowNorth = 3, kArrowWest = 5, kArrowSouth = 7;
// Lies just past the kChainguy patrol codes 120 to 123 and stands for a single object without
// facing or tier.
constexpr uint16_t kDeadGuard = 124;
// Flat decorations: each north-south code is one below its east-west one.
constexpr uint16_t kGrateEW = 64, kFenceEW = 66, kBannerNS = 67, kBannerEW = 68;

// Pick-ups by plane-1 code.
enum Item : uint16_t {
  // The names that follow count up from 26, which makes kGodsphere 49. A name inserted in the
  // middle would shift the codes of those after it, up to the next explicit value.
  kClip = 26,
  kAmmoBox,
  kShells,
  kShellBox,
  kRocket,
  kRocketBox,
  kCell,
  kCellPack,
  kShotgun,
  kTwinbore,
  kChaingun,
  kLauncher,
  kPlasmaGun,
  kNovacannon,
  kChainsaw,
  kArmor,
  kAegisPlate,
  kArmorBonus,
  kHealthBonus,
  kStimpack,
  kHealthPack,
  kBerserk,
  kBackpack,
  kGodsphere,
  kOmniglobe = 62,
  kShadowveil = 80,
  kGleamvisor = 81,
  kVitaglobe = 82,
  kBiosuit = 102
};

class LevelBuilder {
 public:
  LevelBuilder(const LevelPlan& plan, uint64_t seed)
      : plan_(plan),
        style_(plan.style),
        theme_(EpisodeTheme(plan.theme)),
        rng_(seed),
        planeRng_(seed ^ 0x5EEDF1A7u) {
    progress_ = plan.theme == 4 ? 1.0 : (plan.episode * 9 + std::min(plan.mapIndex, 8)) / 35.0;
    if (plan.mapIndex == 9) progress_ = (plan.episode * 9 + 6) / 35.0;
  }

  // Builds the level into out; on failure, what could not be laid out.
  std::string Build(MapPlanes& out) {
    Partition();
    if (static_cast<int>(rooms_.size()) < style_.minRooms || rooms_.size() > kMaxRooms - 3)
      return "the map cut into " + std::to_string(rooms_.size()) + " rooms";
    FindLinks();
    if (!ChooseSecrets()) return "no room for its secrets";
    if (!ChooseVoids() || !GrowTree()) return "its rooms did not join up";
    if (!ChooseEnds()) return "no way long enough to its end";
    if (!PlaceLocks() || !PlaceDoors()) return "no place for its locked doors and keys";
    DressRooms();
    if (!PlaceExits()) return "no place for its exits";
    PlaceStart();
    Populate();
    Emit(out);
    return {};
  }

 private:
  // ---- layout -------------------------------------------------------------------------------

  // Cuts the map into rectangles separated by one-tile walls; a protected rectangle (around a
  // tile the plan fixes) is never cut through.
  void Partition() {
    if (plan_.startHall) protect_ = {plan_.startHall->x - 3, plan_.startHall->y - 3, 7, 7};
    if (plan_.gateway) protect_ = {plan_.gateway->x - 1, plan_.gateway->y - 1, 3, 3};
    Split({style_.left, style_.top, style_.width, style_.height});
    roomOf_.fill(-1);
    for (size_t i = 0; i < rooms_.size(); ++i)
      for (int y = rooms_[i].r.y; y < rooms_[i].r.y + rooms_[i].r.h; ++y)
        for (int x = rooms_[i].r.x; x < rooms_[i].r.x + rooms_[i].r.w; ++x)
          roomOf_[Idx(x, y)] = static_cast<int>(i);
  }

  // A cut matters only within the rectangle being split, so a line at the same coordinate
  // elsewhere on the map is allowed.
  bool CrossesProtected(const Rect& r, bool alongX, int line) const {
    if (protect_.w == 0) return false;
    bool overlaps = protect_.x < r.x + r.w && r.x < protect_.x + protect_.w && protect_.y < r.y + r.h &&
                    r.y < protect_.y + protect_.h;
    if (!overlaps) return false;
    return alongX ? line >= protect_.x && line < protect_.x + protect_.w
                  : line >= protect_.y && line < protect_.y + protect_.h;
  }

  void Split(const Rect& r) {
    int limit = rng_.range(style_.roomMin, style_.roomMax);
    if (std::max(r.w, r.h) <= limit) return AddRoom(r);
    bool alongX = r.w != r.h ? r.w > r.h : rng_.chance(50);
    int size = alongX ? r.w : r.h, across = alongX ? r.h : r.w;
    if (size < 9) return AddRoom(r);
    bool corridor = size >= 14 && across >= 10 && rng_.chance(style_.corridorChance);
    for (int tries = 0; tries < 12; ++tries) {
      int thin = rng_.range(2, 3);
      int cut =
          (corridor && tries < 4) ? (rng_.chance(50) ? thin : size - thin - 1) : rng_.range(4, size - 5);
      int line = (alongX ? r.x : r.y) + cut;
      if (CrossesProtected(r, alongX, line)) continue;
      if (alongX) {
        Split({r.x, r.y, cut, r.h});
        Split({line + 1, r.y, r.w - cut - 1, r.h});
      } else {
        Split({r.x, r.y, r.w, cut});
        Split({r.x, line + 1, r.w, r.h - cut - 1});
      }
      return;
    }
    AddRoom(r);
  }

  void AddRoom(const Rect& r) {
    Room room;
    room.r = r;
    rooms_.push_back(room);
  }

  // Gives -1 for wall, for a room that was filled in and for a place outside the map, so callers
  // may ask about neighbours without a bounds check.
  int RoomAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= kMapSide || y >= kMapSide) return -1;
    return roomOf_[Idx(x, y)];
  }

  void FindLinks() {
    std::map<std::pair<int, int>, size_t> byPair;
    for (int y = 1; y < kMapSide - 1; ++y)
      for (int x = 1; x < kMapSide - 1; ++x) {
        // A usable wall tile has two different rooms on opposite sides and wall on the other two.
        // That leaves out corners and junctions, where a door would have no wall to sit in.
        if (RoomAt(x, y) >= 0) continue;
        int w = RoomAt(x - 1, y), e = RoomAt(x + 1, y), n = RoomAt(x, y - 1), s = RoomAt(x, y + 1);
        int a = -1, b = -1;
        bool vertical = false;
        if (w >= 0 && e >= 0 && w != e && n < 0 && s < 0) a = w, b = e, vertical = true;
        if (n >= 0 && s >= 0 && n != s && w < 0 && e < 0) a = n, b = s;
        if (a < 0) continue;
        // The sorted pair is the same key whichever room lies to the west or north, so the tiles
        // of one shared wall collect in one link.
        auto key = std::minmax(a, b);
        auto [it, fresh] = byPair.try_emplace(key, links_.size());
        if (fresh) links_.push_back({key.first, key.second, vertical, {}});
        links_[it->second].tiles.push_back(Idx(x, y));
      }
  }

  int Other(const Link& link, int room) const { return link.a == room ? link.b : link.a; }

  // Whether the normal rooms, leaving out the room `without`, hang together through links.
  bool NormalConnected(int without) const {
    // Counts the normal rooms, then floods outward from the first one and compares the numbers. It
    // lets MakeSecret and ChooseVoids test the removal of a room before they change anything.
    int first = -1, count = 0;
    for (size_t i = 0; i < rooms_.size(); ++i)
      if (rooms_[i].kind == RoomKind::Normal && static_cast<int>(i) != without) {
        if (first < 0) first = static_cast<int>(i);
        ++count;
      }
    if (first < 0) return false;
    std::vector<bool> seen(rooms_.size(), false);
    std::deque<int> open{first};
    seen[first] = true;
    int reached = 1;
    while (!open.empty()) {
      int room = open.front();
      open.pop_front();
      for (const Link& link : links_) {
        if (link.a != room && link.b != room) continue;
        int next = Other(link, room);
        if (next == without || seen[next] || rooms_[next].kind != RoomKind::Normal) continue;
        seen[next] = true;
        ++reached;
        open.push_back(next);
      }
    }
    return reached == count;
  }

  // Tells whether the room overlaps the protected square. Such a room is kept out of the random
  // choice of secrets and voids.
  bool Protected(int room) const {
    if (protect_.w == 0) return false;
    const Rect& r = rooms_[room].r;
    return protect_.x < r.x + r.w && r.x < protect_.x + protect_.w && protect_.y < r.y + r.h &&
           r.y < protect_.y + protect_.h;
  }

  // A wall tile between a normal room and a candidate secret room that a push can open: the
  // block slides three tiles into the secret room and leaves room to walk around it.
  bool FindPushWall(int room, Secret& secret) {
    const Rect& s = rooms_[room].r;
    std::vector<std::pair<int, size_t>> options;
    for (size_t li = 0; li < links_.size(); ++li) {
      const Link& link = links_[li];
      if (link.a != room && link.b != room) continue;
      int parent = Other(link, room);
      // A parent takes one secret at most, so that two moving walls do not share a room.
      if (rooms_[parent].kind != RoomKind::Normal || isParent_[parent]) continue;
      for (int t : link.tiles) {
        // The step points from the wall tile into the candidate room; it is worked out again below
        // for the option that is finally drawn.
        int dx = 0, dy = 0;
        if (link.vertical)
          dx = RoomAt(TileX(t) + 1, TileY(t)) == room ? 1 : -1;
        else
          dy = RoomAt(TileX(t), TileY(t) + 1) == room ? 1 : -1;
        // The block needs three tiles of depth. It also has to enter away from the room's side
        // walls: a room with y = 10 and h = 5 allows rows 11 to 13, so a free row remains on both
        // sides.
        bool deep = link.vertical ? s.w >= 3 : s.h >= 3;
        bool inside = link.vertical ? TileY(t) > s.y && TileY(t) < s.y + s.h - 1
                                    : TileX(t) > s.x && TileX(t) < s.x + s.w - 1;
        if (!deep || !inside) continue;
        bool clear = true;
        // The sliding block would come to rest on or pass over the gateway tile, so such a wall is
        // not an option.
        for (int k = 1; k <= 3; ++k)
          if (plan_.gateway && TileX(t) + dx * k == plan_.gateway->x && TileY(t) + dy * k == plan_.gateway->y)
            clear = false;
        if (clear) options.push_back({parent, static_cast<size_t>(t)});
      }
    }
    if (options.empty()) return false;
    auto [parent, t] = options[static_cast<size_t>(rng_.range(0, static_cast<int>(options.size()) - 1))];
    secret.room = room;
    secret.parent = parent;
    secret.wallTile = static_cast<int>(t);
    secret.dx = secret.dy = 0;
    int tx = TileX(secret.wallTile), ty = TileY(secret.wallTile);
    if (RoomAt(tx + 1, ty) == room)
      secret.dx = 1;
    else if (RoomAt(tx - 1, ty) == room)
      secret.dx = -1;
    else if (RoomAt(tx, ty + 1) == room)
      secret.dy = 1;
    else
      secret.dy = -1;
    return true;
  }

  // The size limit of 90 tiles keeps big halls in the main level. The tests come before the
  // changes, so a refused room stays as it was and the caller can go on to the next.
  bool MakeSecret(int room) {
    Secret secret;
    if (rooms_[room].kind != RoomKind::Normal || rooms_[room].r.area() > 90) return false;
    if (!NormalConnected(room) || !FindPushWall(room, secret)) return false;
    rooms_[room].kind = RoomKind::Secret;
    secret.hinted = rng_.chance(50);
    isParent_[secret.parent] = true;
    secrets_.push_back(secret);
    return true;
  }

  bool ChooseSecrets() {
    isParent_.assign(rooms_.size(), false);
    // The gateway room goes first because its place is fixed by the plan; if it cannot be a
    // secret, the whole attempt fails.
    if (plan_.gateway) {
      gatewayRoom_ = RoomAt(plan_.gateway->x, plan_.gateway->y);
      if (gatewayRoom_ < 0 || !MakeSecret(gatewayRoom_)) return false;
    }
    std::vector<int> order;
    for (size_t i = 0; i < rooms_.size(); ++i)
      if (!Protected(static_cast<int>(i))) order.push_back(static_cast<int>(i));
    rng_.shuffle(order);
    // The secret exit's room comes on top of the plan's secrets. A plan with one secret, a secret
    // exit and a vault asks for two here and a third below.
    int wanted = plan_.secrets + (plan_.secretExit ? 1 : 0);
    for (int room : order) {
      if (static_cast<int>(secrets_.size()) >= wanted + (plan_.gateway ? 1 : 0)) break;
      if (rooms_[room].r.area() < 9) continue;
      // The first room that can be hidden takes the secret exit, so that the one required secret
      // is settled before the optional ones.
      if (MakeSecret(room) && plan_.secretExit && secretExitRoom_ < 0) secretExitRoom_ = room;
    }
    if (plan_.vault)
      for (int room : order)
        if (rooms_[room].r.area() >= 9 && MakeSecret(room)) {
          secrets_.back().vault = true;
          break;
        }
    // Fewer secrets than planned are accepted, but a planned secret exit without a room is not.
    return !plan_.secretExit || secretExitRoom_ >= 0;
  }

  // Fills a few rooms solid so that the outline of the level is not a full square.
  bool ChooseVoids() {
    std::vector<int> order;
    for (size_t i = 0; i < rooms_.size(); ++i)
      if (rooms_[i].kind == RoomKind::Normal && !isParent_[i] && !Protected(static_cast<int>(i)))
        order.push_back(static_cast<int>(i));
    rng_.shuffle(order);
    int voids = static_cast<int>(rooms_.size()) / style_.voidShare;
    for (int room : order) {
      if (voids == 0) break;
      const Rect& r = rooms_[room].r;
      bool border = r.x == style_.left || r.y == style_.top || r.x + r.w == style_.left + style_.width ||
                    r.y + r.h == style_.top + style_.height;
      bool nextToSecret = false;
      for (const Link& link : links_)
        if ((link.a == room || link.b == room) && rooms_[Other(link, room)].kind == RoomKind::Secret)
          nextToSecret = true;
      if (!border || nextToSecret || !NormalConnected(room)) continue;
      rooms_[room].kind = RoomKind::Void;
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) roomOf_[Idx(x, y)] = -1;
      --voids;
    }
    links_.erase(std::remove_if(links_.begin(), links_.end(),
                                [&](const Link& l) {
                                  return rooms_[l.a].kind == RoomKind::Void ||
                                         rooms_[l.b].kind == RoomKind::Void;
                                }),
                 links_.end());
    return true;
  }

  bool IsNormal(int room) const { return rooms_[room].kind == RoomKind::Normal; }

  // A spanning tree of the normal rooms, grown mostly from its newest room so that it has long
  // branches; the start room is its root.
  bool GrowTree() {
    if (plan_.startHall) {
      start_ = RoomAt(plan_.startHall->x, plan_.startHall->y);
      if (start_ < 0 || !IsNormal(start_)) return false;
    } else {
      std::vector<int> candidates;
      for (size_t i = 0; i < rooms_.size(); ++i)
        if (IsNormal(static_cast<int>(i)) && rooms_[i].r.area() >= 12 && rooms_[i].r.area() <= 90)
          candidates.push_back(static_cast<int>(i));
      if (candidates.empty()) return false;
      start_ = rng_.pick(candidates);
    }
    rooms_[start_].depth = 0;
    std::vector<size_t> frontier;
    auto addLinks = [&](int room) {
      for (size_t li = 0; li < links_.size(); ++li)
        if ((links_[li].a == room || links_[li].b == room) && IsNormal(links_[li].a) &&
            IsNormal(links_[li].b))
          frontier.push_back(li);
    };
    addLinks(start_);
    while (!frontier.empty()) {
      size_t pos = rng_.chance(style_.newestChance)
                       ? frontier.size() - 1
                       : static_cast<size_t>(rng_.range(0, static_cast<int>(frontier.size()) - 1));
      size_t li = frontier[pos];
      frontier.erase(frontier.begin() + static_cast<long>(pos));
      const Link& link = links_[li];
      bool inA = rooms_[link.a].depth >= 0, inB = rooms_[link.b].depth >= 0;
      if (inA == inB) continue;
      int from = inA ? link.a : link.b, to = inA ? link.b : link.a;
      rooms_[to].parent = from;
      rooms_[to].depth = rooms_[from].depth + 1;
      rooms_[from].children.push_back(to);
      treeLinks_.push_back(li);
      addLinks(to);
    }
    for (size_t i = 0; i < rooms_.size(); ++i)
      if (IsNormal(static_cast<int>(i)) && rooms_[i].depth < 0) return false;
    return true;
  }

  bool ChooseEnds() {
    int maxDepth = 0;
    for (const Room& room : rooms_) maxDepth = std::max(maxDepth, room.depth);
    // A shallower tree has too short a way for locks and a boss.
    if (maxDepth < 4) return false;
    if (plan_.end == LevelEnd::Exit) {
      for (size_t i = 0; i < rooms_.size(); ++i) {
        const Room& room = rooms_[i];
        if (!IsNormal(static_cast<int>(i)) || room.depth < 0 || !room.children.empty()) continue;
        // The deepest dead end wins, and among equally deep ones the smaller room.
        if (exitRoom_ < 0 || room.depth > rooms_[exitRoom_].depth ||
            (room.depth == rooms_[exitRoom_].depth && room.r.area() < rooms_[exitRoom_].r.area()))
          exitRoom_ = static_cast<int>(i);
      }
      target_ = exitRoom_;
    } else {
      // The boss holds a large room late on the way; the end lies in a dead end behind it.
      for (size_t i = 0; i < rooms_.size(); ++i) {
        const Room& room = rooms_[i];
        // The boss room must lie at least halfway down the tree, and two rooms deep at the least,
        // with 30 tiles or more for the fight.
        if (!IsNormal(static_cast<int>(i)) || room.depth < std::max(2, maxDepth / 2) || room.r.area() < 30)
          continue;
        int deadEnd = -1;
        for (int child : room.children)
          if (rooms_[child].children.empty()) deadEnd = child;
        // Apart from the final boss, which ends the level itself, the room needs a child without
        // children to serve as the end. The largest room that fits is kept together with that
        // child.
        if (plan_.end != LevelEnd::FinalBoss && deadEnd < 0) continue;
        if (bossRoom_ < 0 || room.r.area() > rooms_[bossRoom_].r.area()) {
          bossRoom_ = static_cast<int>(i);
          exitRoom_ = plan_.end == LevelEnd::FinalBoss ? -1 : deadEnd;
        }
      }
      if (bossRoom_ < 0) return false;
      target_ = plan_.end == LevelEnd::FinalBoss ? bossRoom_ : exitRoom_;
    }
    if (target_ < 0 || target_ == start_) return false;
    // Climbing from the target to the root and inserting at the front leaves the start room at
    // path_[0] and the target at the back.
    for (int room = target_; room >= 0; room = rooms_[room].parent) {
      rooms_[room].onPath = true;
      path_.insert(path_.begin(), room);
    }
    return true;
  }

  // Finds the position of the link between a room and its parent. The start room has none and gets
  // links_.size(), which is no valid position.
  size_t TreeLinkTo(int child) const {
    for (size_t li : treeLinks_) {
      const Link& link = links_[li];
      if ((link.a == child && link.b == rooms_[child].parent) ||
          (link.b == child && link.a == rooms_[child].parent))
        return li;
    }
    return links_.size();
  }

  // Key-locked doors spread along the way to the end, each key in a room that the earlier
  // keys open, off the main way where possible.
  bool PlaceLocks() {
    int edges = static_cast<int>(path_.size()) - 1;
    bool bossKey = plan_.end == LevelEnd::BossKey;
    // On a boss level the last door, from the boss to the end, is kept for lock 1, so the ordinary
    // key doors must fit in front of it.
    int usable = bossKey ? edges - 1 : edges;
    int keys = std::min(plan_.keys, std::max(0, usable - 1));
    // Lock 1 goes with the yellow key, which the boss holds on such a level. The keys lying about
    // then start with lock 2.
    int firstLock = bossKey ? 2 : 1;
    std::vector<int> lockAt;
    for (int k = 0; k < keys; ++k) {
      // A position p means the door between path_[p] and path_[p + 1]. Seven doors and two keys
      // give 1 * 7 / 3 = 2 and 2 * 7 / 3 = 4. The minimum of 1 leaves the first door off the start
      // unlocked, so there is room to hide a key.
      int pos = std::max(1, (k + 1) * usable / (keys + 1));
      if (!lockAt.empty() && pos <= lockAt.back()) pos = lockAt.back() + 1;
      if (pos >= usable) break;
      lockAt.push_back(pos);
    }
    for (size_t k = 0; k < lockAt.size(); ++k)
      lockOf_[TreeLinkTo(path_[static_cast<size_t>(lockAt[k]) + 1])] = firstLock + static_cast<int>(k);
    if (bossKey) lockOf_[TreeLinkTo(exitRoom_)] = 1;
    // Zones: how many key doors lie between the start and each room.
    std::deque<int> open{start_};
    // Walks down the tree and adds one for each locked link, the boss's lock 1 included.
    while (!open.empty()) {
      int room = open.front();
      open.pop_front();
      for (int child : rooms_[room].children) {
        auto lock = lockOf_.find(TreeLinkTo(child));
        rooms_[child].zone = rooms_[room].zone + (lock != lockOf_.end() ? 1 : 0);
        open.push_back(child);
      }
    }
    for (size_t k = 0; k < lockAt.size(); ++k) {
      int best = -1, bestScore = -1;
      for (size_t i = 0; i < rooms_.size(); ++i) {
        int room = static_cast<int>(i);
        // Key k must lie in zone k, behind the k earlier doors and before its own. In a later zone
        // it would be locked behind itself.
        if (!IsNormal(room) || rooms_[i].zone != static_cast<int>(k) || room == exitRoom_ ||
            room == bossRoom_)
          continue;
        // Being off the main way counts 4 and being a dead end 2. The start room scores -2 at
        // best, below the initial -1, so it does not take a key.
        int score = (rooms_[i].onPath ? 0 : 4) + (rooms_[i].children.empty() ? 2 : 0) +
                    (room == start_ ? -3 : 0) + rng_.range(0, 1);
        if (score > bestScore) best = room, bestScore = score;
      }
      if (best < 0) return false;
      // Keeps key and lock in step: on a boss level the first loose key is kYellowKey + 1 and
      // opens lock 2.
      keyRooms_.push_back({best, static_cast<uint16_t>(kYellowKey + firstLock - 1 + static_cast<int>(k))});
    }
    return true;
  }

  // Keeps openings apart and their frames whole. Doors, arches, switches, banners and wall patches
  // all ask here first, so the answer depends on what has been placed so far.
  bool NearDoorOrPush(int t) const {
    for (const Door& door : doors_)
      if (Chebyshev(door.tile, t) <= 1) return true;
    for (const Secret& s : secrets_)
      if (Chebyshev(s.wallTile, t) <= 1) return true;
    for (const auto& arch : arches_)
      if (Chebyshev(arch.first, t) <= 1) return true;
    return false;
  }

  // A push wall (or a vault's wall) slides three tiles on into its room and stays there.
  bool PushWallRestsOn(int t) const {
    for (const Secret& s : secrets_)
      if (Idx(TileX(s.wallTile) + 3 * s.dx, TileY(s.wallTile) + 3 * s.dy) == t) return true;
    return false;
  }

  bool AddDoor(size_t li, int lock) {
    const Link& link = links_[li];
    std::vector<int> options = link.tiles;
    // The end tiles lie next to a corner of one of the rooms, so they are dropped when the wall is
    // long enough to spare them.
    if (options.size() >= 3) options = std::vector<int>(options.begin() + 1, options.end() - 1);
    // Favour the middle of the shared wall.
    const int mid = options[options.size() / 2];
    // A stable sort keeps tiles of equal distance in their old order, so the choice is the same
    // with every standard library.
    std::stable_sort(options.begin(), options.end(),
                     [&](int p, int q) { return Chebyshev(p, mid) < Chebyshev(q, mid); });
    // Sometimes prefers the second-best tile, so that doors are not all exactly centred.
    if (options.size() > 2 && rng_.chance(40)) std::swap(options[0], options[1]);
    for (int t : options) {
      if (NearDoorOrPush(t)) continue;
      doors_.push_back({t, lock, link.a, link.b, link.vertical});
      return true;
    }
    return false;
  }

  bool AddArch(size_t li, int child) {
    const Link& link = links_[li];
    const int n = static_cast<int>(link.tiles.size());
    // With fewer than four shared tiles an opening two wide would have no wall left on both sides.
    if (n < 4) return false;
    // Centred with at least one wall tile at either end: a wall of 9 tiles and a width of 4 start
    // at (9 - 4) / 2 = 2 and open tiles 2 to 5.
    const int width = std::min(n - 2, rng_.range(2, 4)), first = (n - width) / 2;
    for (int k = first; k < first + width; ++k)
      if (NearDoorOrPush(link.tiles[static_cast<size_t>(k)])) return false;
    const int across = link.vertical ? 1 : kMapSide;
    for (int k = first; k < first + width; ++k) {
      int t = link.tiles[static_cast<size_t>(k)];
      // The tile turns from wall to floor and is counted to the link's first room, but it lies
      // outside that room's rectangle. Loops over the rectangle therefore pass it by.
      roomOf_[t] = link.a;
      arches_.push_back({t, link.a});
      // The opening and the tiles on both sides of it are kept free, so that no column or item
      // blocks the way.
      reserved_[t] = reserved_[t - across] = reserved_[t + across] = true;
    }
    joined_.push_back({link.a, link.b});
    rooms_[child].entrance = link.tiles[static_cast<size_t>(first + width / 2)];
    return true;
  }

  bool PlaceDoors() {
    for (size_t li : treeLinks_) {
      const Link& link = links_[li];
      int child = rooms_[link.a].parent == link.b ? link.a : link.b;
      auto lock = lockOf_.find(li);
      int value = lock != lockOf_.end() ? lock->second : 0;
      if (value == 0 && child == exitRoom_) value = 5;
      // Some rooms open into each other through a wide arch and share one area.
      if (value == 0 && child != bossRoom_ && rng_.chance(style_.archChance) && AddArch(li, child)) continue;
      if (value == 0 && rng_.chance(10)) value = 6;
      if (!AddDoor(li, value)) return false;
      rooms_[child].entrance = doors_.back().tile;
    }
    // A few extra doors close loops inside a zone, so the level is not a pure tree.
    int loops = 0;
    for (size_t li = 0; li < links_.size(); ++li) {
      const Link& link = links_[li];
      if (!IsNormal(link.a) || !IsNormal(link.b)) continue;
      if (std::find(treeLinks_.begin(), treeLinks_.end(), li) != treeLinks_.end()) continue;
      if (rooms_[link.a].zone != rooms_[link.b].zone || link.a == exitRoom_ || link.b == exitRoom_) continue;
      if (loops * 4 >= static_cast<int>(rooms_.size()) || !rng_.chance(style_.loopChance)) continue;
      if (AddDoor(li, rng_.chance(10) ? 6 : 0)) ++loops;
    }
    for (const Door& door : doors_) doorAt_[door.tile] = true;
    // Doors keep their way clear: nothing is built or put on the tiles in front of them.
    for (const Door& door : doors_) {
      int dx = door.vertical ? 1 : 0, dy = door.vertical ? 0 : 1;
      reserved_[Idx(TileX(door.tile) + dx, TileY(door.tile) + dy)] = true;
      reserved_[Idx(TileX(door.tile) - dx, TileY(door.tile) - dy)] = true;
    }
    // The tiles a push wall slides over stay empty, or it would bury what lay there.
    for (const Secret& s : secrets_)
      for (int k = -1; k <= 3; ++k)
        reserved_[Idx(TileX(s.wallTile) + s.dx * k, TileY(s.wallTile) + s.dy * k)] = true;
    return true;
  }

  // ---- looks --------------------------------------------------------------------------------

  void DressRooms() {
    for (Room& room : rooms_) {
      if (room.kind == RoomKind::Void) continue;
      room.theme =
          style_.mixPercent > 0 && rng_.chance(style_.mixPercent) ? &EpisodeTheme(style_.mixTheme) : &theme_;
      const MapTheme& look = *room.theme;
      room.courtyard = plan_.sky && room.kind == RoomKind::Normal && room.r.area() >= 40 &&
                       rng_.chance(style_.courtyardChance);
      room.wall = room.courtyard ? rng_.pick(look.courtyard) : rng_.pick(look.walls);
      room.floor = rng_.pick(room.courtyard ? look.groundFloors : look.floors);
      room.ceiling = room.courtyard ? 0 : rng_.pick(look.ceilings);
      room.priority = rng_.range(0, 1000) + (room.courtyard ? 2000 : 0);
      room.accented = room.r.w >= 7 && room.r.h >= 7 && rng_.chance(40);
    }
    for (size_t i = 0; i < rooms_.size(); ++i) {
      int room = static_cast<int>(i);
      if (rooms_[i].kind == RoomKind::Void) continue;
      const Rect& r = rooms_[i].r;
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
          look_[Idx(x, y)] = static_cast<uint16_t>(rooms_[i].ceiling << 8 | rooms_[i].floor);
      bool special = room == start_ || room == exitRoom_ || room == gatewayRoom_;
      if (special || rooms_[i].kind != RoomKind::Normal) continue;
      Shape(room);
    }
    for (auto [t, room] : arches_)
      look_[t] = static_cast<uint16_t>(rooms_[room].ceiling << 8 | rooms_[room].floor);
    if (exitRoom_ >= 0) {
      rooms_[exitRoom_].wall = rng_.pick(theme_.exitWalls);
      rooms_[exitRoom_].priority = 5000;
    }
  }

  // Sets the rectangle solid when none of its tiles must stay free.
  bool Fill(int x0, int y0, int w, int h, int wall) {
    // It is all or nothing: the first pass looks for a reserved or solid tile, and only a clean
    // result lets the second one build. A refused shape leaves no half-finished piece behind.
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (reserved_[Idx(x, y)] || solid_[Idx(x, y)]) return false;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) solid_[Idx(x, y)] = wall;
    return true;
  }

  // Gives a room its form: columns, a pool, a solid core with a walk around it, cut corners or
  // a half-wall across the middle. Every form leaves the room's floor in one piece and the
  // tiles before its doors free.
  void Shape(int room) {
    const Rect& r = rooms_[room].r;
    const int wall = rooms_[room].wall;
    const MapTheme& look = *rooms_[room].theme;
    const std::array<int, 5>& rolls = style_.shapeRolls;
    int roll = rng_.range(0, 99);
    if (r.w >= 8 && r.h >= 8 && roll < rolls[0]) {
      int pillar = rng_.pick(look.pillars);
      int gap = rng_.range(3, 4);
      for (int y = r.y + 2; y < r.y + r.h - 2; y += gap)
        for (int x = r.x + 2; x < r.x + r.w - 2; x += gap) Fill(x, y, 1, 1, pillar);
    } else if (r.w >= 7 && r.h >= 7 && roll < rolls[1] && !look.pools.empty()) {
      // A pool in the middle of the room, with a walkway all around.
      uint16_t pool = rng_.pick(look.pools);
      pools_ = pools_ || pool == 148 || pool == 151;
      int mx = std::max(2, r.w / 4), my = std::max(2, r.h / 4);
      for (int y = r.y + my; y < r.y + r.h - my; ++y)
        for (int x = r.x + mx; x < r.x + r.w - mx; ++x) {
          look_[Idx(x, y)] = static_cast<uint16_t>((look_[Idx(x, y)] & 0xFF00) | pool);
          pool_[Idx(x, y)] = true;
        }
    } else if (r.w >= 10 && r.h >= 10 && roll < rolls[2]) {
      int m = r.w >= 13 && r.h >= 13 ? 4 : 3;
      Fill(r.x + m, r.y + m, r.w - 2 * m, r.h - 2 * m, wall);
    } else if (r.w >= 7 && r.h >= 7 && roll < rolls[3]) {
      int cw = std::max(1, r.w / 4), ch = std::max(1, r.h / 4);
      for (int corner = 0; corner < 4; ++corner) {
        if (!rng_.chance(70)) continue;
        int x = corner & 1 ? r.x + r.w - cw : r.x, y = corner & 2 ? r.y + r.h - ch : r.y;
        Fill(x, y, cw, ch, wall);
      }
    } else if ((r.w >= 9 || r.h >= 9) && roll < rolls[4]) {
      // A half-wall across the middle, open at both ends.
      if (r.w >= r.h)
        Fill(r.x + r.w / 2, r.y + 2, 1, r.h - 4, wall);
      else
        Fill(r.x + 2, r.y + r.h / 2, r.w - 4, 1, wall);
    }
  }

  // A wall tile of the room that no other room sees: a switch there works only from inside.
  // The tile in front of it is kept free, for the player to stand on and use it.
  int PrivateWall(int room, int awayFrom) {
    const Rect& r = rooms_[room].r;
    int best = -1, bestFront = -1, bestDistance = -1;
    for (int y = r.y - 1; y <= r.y + r.h; ++y)
      for (int x = r.x - 1; x <= r.x + r.w; ++x) {
        if (r.contains(x, y) || x <= 0 || y <= 0 || x >= kMapSide - 1 || y >= kMapSide - 1) continue;
        int t = Idx(x, y);
        if (doorAt_[t] || NearDoorOrPush(t) || roomOf_[t] >= 0) continue;
        int dx = x < r.x ? -1 : x >= r.x + r.w ? 1 : 0, dy = y < r.y ? -1 : y >= r.y + r.h ? 1 : 0;
        if ((dx != 0) == (dy != 0)) continue;  // corners face no room tile
        if (RoomAt(x + dx, y + dy) >= 0 || switchAt_.count(t)) continue;
        int front = Idx(x - dx, y - dy);
        if (solid_[front] || code_[front] || PushWallRestsOn(front)) continue;
        int distance = awayFrom >= 0 ? Chebyshev(t, awayFrom) : rng_.range(0, 63);
        if (distance > bestDistance) best = t, bestFront = front, bestDistance = distance;
      }
    if (best >= 0) reserved_[bestFront] = true;
    return best;
  }

  // The floor tile of the room farthest from a tile (its entrance), with no content yet.
  int FarFloor(int room, int from) {
    const Rect& r = rooms_[room].r;
    int best = -1, bestDistance = -1;
    // Keeps one tile away from the walls where the room is more than two tiles across, and uses
    // the full width otherwise.
    for (int y = r.y + (r.h > 2 ? 1 : 0); y < r.y + r.h - (r.h > 2 ? 1 : 0); ++y)
      for (int x = r.x + (r.w > 2 ? 1 : 0); x < r.x + r.w - (r.w > 2 ? 1 : 0); ++x) {
        int t = Idx(x, y);
        if (solid_[t] || code_[t] || reserved_[t]) continue;
        // With no starting tile every distance is 0, and the first free tile from the top left is
        // returned. The result is -1 when nothing is free.
        int distance = from >= 0 ? Chebyshev(t, from) : 0;
        if (distance > bestDistance) best = t, bestDistance = distance;
      }
    return best;
  }

  // For an even size this is the tile to the right of or below the middle. It may be solid or
  // taken, so callers that place something check it first.
  int Centre(int room) const {
    const Rect& r = rooms_[room].r;
    return Idx(r.x + r.w / 2, r.y + r.h / 2);
  }

  void MarkExitFloor(int t) { look_[t] = static_cast<uint16_t>((look_[t] & 0xFF00) | theme_.exitFloor); }

  // Prefers a wall switch and falls back to a floor tile that works when walked on, marked with
  // the exit floor so it can be seen. False means that neither place was found.
  bool PlaceSwitchOrTile(int room, uint16_t code, uint16_t patch, int awayFrom) {
    int wall = PrivateWall(room, awayFrom);
    if (wall >= 0) {
      switchAt_[wall] = patch;
      code_[wall] = code;
      return true;
    }
    int floor = FarFloor(room, awayFrom);
    if (floor < 0) return false;
    code_[floor] = code;
    MarkExitFloor(floor);
    return true;
  }

  bool PlaceExits() {
    for (Secret& s : secrets_) {
      code_[s.wallTile] = kPushWall;
      if (!s.vault) continue;
      // The vault's wall is lift marker 1; a switch on a wall of the room before it moves it
      // into the vault. Without a wall for the switch it stays an ordinary secret.
      int lever = PrivateWall(s.parent, s.wallTile);
      if (lever < 0) {
        // Clearing the flag also makes StockSecret give the room its secret marker like any other.
        s.vault = false;
        continue;
      }
      // The order the switch codes use: 0 north, 1 south, 2 east, 3 west. A vault to the east of
      // its wall gets kLiftSwitch + 2.
      int direction = s.dy < 0 ? 0 : s.dy > 0 ? 1 : s.dx > 0 ? 2 : 3;
      code_[s.wallTile] = kLiftMarker;
      code_[lever] = static_cast<uint16_t>(kLiftSwitch + direction);
      switchAt_[lever] = theme_.vaultSwitch;
    }
    if (plan_.gateway) {
      int t = Idx(plan_.gateway->x, plan_.gateway->y);
      // The tile is fixed by the plan and cannot move, so an obstacle there costs the attempt.
      if (solid_[t] || reserved_[t]) return false;
      code_[t] = kGateway;
    }
    if (secretExitRoom_ >= 0) {
      int entry = -1;
      // The secret's wall tile serves as the entrance here, because a secret room has no door and
      // its entrance field stays -1.
      for (const Secret& s : secrets_)
        if (s.room == secretExitRoom_) entry = s.wallTile;
      if (!PlaceSwitchOrTile(secretExitRoom_, kSecretExit, kSecretExitSwitchPatch, entry)) return false;
    }
    switch (plan_.end) {
      case LevelEnd::Exit:
        return PlaceSwitchOrTile(exitRoom_, kExit, kExitSwitchPatch, rooms_[exitRoom_].entrance);
      case LevelEnd::BossKey:
      // The end tile lies in the dead end behind the boss, and the boss stands as far from his
      // door as the room allows.
      case LevelEnd::Victory: {
        int floor = FarFloor(exitRoom_, rooms_[exitRoom_].entrance);
        if (floor < 0) return false;
        code_[floor] = kVictory;
        MarkExitFloor(floor);
        int boss = FarFloor(bossRoom_, rooms_[bossRoom_].entrance);
        if (boss < 0) return false;
        code_[boss] = plan_.boss;
        return true;
      }
      // There is no end tile, since defeating this boss finishes the level.
      case LevelEnd::FinalBoss: {
        int boss = FarFloor(bossRoom_, rooms_[bossRoom_].entrance);
        if (boss < 0) return false;
        code_[boss] = plan_.boss;
        return true;
      }
    }
    return false;
  }

  void PlaceStart() {
    int t = plan_.startHall ? Idx(plan_.startHall->x, plan_.startHall->y) : Centre(start_);
    // A column or pick-up at the chosen place sends the player to the first free tile of the room.
    if (solid_[t] || code_[t]) t = FarFloor(start_, -1);
    const Rect& r = rooms_[start_].r;
    // Face the longer way across the room.
    int east = r.x + r.w - 1 - TileX(t), west = TileX(t) - r.x, south = r.y + r.h - 1 - TileY(t),
        north = TileY(t) - r.y;
    int longest = std::max({east, west, south, north});
    // Codes 19 to 22 face north, east, south and west, and a tie goes to the first in that order.
    // From the centre of a room 9 wide and 5 high, east and west both reach 4, so the player faces
    // east.
    uint16_t code = longest == north ? 19 : longest == east ? 20 : longest == south ? 21 : 22;
    code_[t] = code;
    startTile_ = t;
    // Keeps the 3 x 3 block around the player free of monsters, items and furniture.
    for (int y = TileY(t) - 1; y <= TileY(t) + 1; ++y)
      for (int x = TileX(t) - 1; x <= TileX(t) + 1; ++x) reserved_[Idx(x, y)] = true;
  }

  // ---- population ---------------------------------------------------------------------------

  // Free floor tiles of the room that hold nothing yet.
  std::vector<int> OpenTiles(int room, bool edge) const {
    // Looks at the room's rectangle, so arch tiles are not offered. Pool tiles are, since they can
    // be walked on.
    const Rect& r = rooms_[room].r;
    std::vector<int> tiles;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        int t = Idx(x, y);
        bool onEdge = x == r.x || y == r.y || x == r.x + r.w - 1 || y == r.y + r.h - 1;
        if (solid_[t] || code_[t] || reserved_[t] || (edge && !onEdge)) continue;
        tiles.push_back(t);
      }
    return tiles;
  }

  bool Walkable(int t) const {
    // Doors count as open whatever their lock, and so do secret walls. The question is whether a
    // placed object cuts the floor, not which key is needed.
    bool push = code_[t] == kPushWall || code_[t] == kLiftMarker;
    return doorAt_[t] || push || (roomOf_[t] >= 0 && !solid_[t] && !blocked_[t]);
  }

  // Everything walkable still hangs together (with the secret walls open).
  bool AllConnected() const {
    // Counts the walkable tiles, then floods from the player's tile and compares. PlaceStart must
    // have run first, or the flood would begin in the wrong place.
    int total = 0;
    for (int t = 0; t < kMapTiles; ++t) total += Walkable(t) ? 1 : 0;
    std::vector<bool> seen(kMapTiles, false);
    std::deque<int> open{startTile_};
    seen[startTile_] = true;
    int reached = 1;
    while (!open.empty()) {
      int t = open.front();
      open.pop_front();
      const int steps[4] = {1, -1, kMapSide, -kMapSide};
      for (int step : steps) {
        // No check for the row is needed at the left and right edges, because the map's border is
        // wall and the flood does not reach it.
        int n = t + step;
        if (n < 0 || n >= kMapTiles || seen[n] || !Walkable(n)) continue;
        seen[n] = true;
        ++reached;
        open.push_back(n);
      }
    }
    return reached == total;
  }

  // Puts an object on a random free tile. A blocking one is tested with AllConnected and taken
  // away again if it splits the level, up to six times. False means that nothing was placed.
  bool Put(int room, uint16_t code, bool blocking, bool edge = false) {
    std::vector<int> tiles = OpenTiles(room, edge);
    if (tiles.empty()) return false;
    for (int tries = 0; tries < 6; ++tries) {
      int t = rng_.pick(tiles);
      if (code_[t]) continue;
      code_[t] = code;
      if (!blocking) return true;
      blocked_[t] = true;
      if (AllConnected()) return true;
      blocked_[t] = false;
      code_[t] = 0;
    }
    return false;
  }

  std::vector<int> MonsterWeights() const {
    double t = progress_;
    bool late = plan_.episode > 0 || plan_.mapIndex >= 2;
    std::vector<int> w(kMonsterKinds, 0);
    w[kMutant] = static_cast<int>(std::max(10.0, 40 - 30 * t));
    w[kShotguy] = 25;
    w[kImp] = static_cast<int>(10 + 20 * t);
    w[kDemon] = late ? static_cast<int>(10 + 10 * t) : 0;
    w[kChainguy] = t >= 0.1 ? static_cast<int>(8 + 10 * t) : 0;
    w[kSoul] = t >= 0.25 ? static_cast<int>(6 + 8 * t) : 0;
    w[kGorg] = t >= 0.3 ? static_cast<int>(6 + 10 * t) : 0;
    w[kPain] = t >= 0.5 && style_.broodmaws ? 4 : 0;
    return w;
  }

  int PickMonster(const std::vector<int>& weights) {
    int total = 0;
    for (int w : weights) total += w;
    // Walks along the list and takes off each weight in turn. On the first map a roll of 50 passes
    // kMutant's 40, leaves 10 and lands on kShotguy; kinds of weight 0 cannot be hit.
    int roll = rng_.range(0, total - 1);
    for (int k = 0; k < kMonsterKinds; ++k) {
      if (roll < weights[k]) return k;
      roll -= weights[k];
    }
    return kMutant;
  }

  // Difficulty tier: 0 every difficulty, 1 normal and hard, 2 hard only.
  int PickTier() {
    // Gives 55, 25 and 20 in 100 for the three tiers.
    int roll = rng_.range(0, 99);
    return roll < 55 ? 0 : roll < 80 ? 1 : 2;
  }

  // Facing (0 east, 1 north, 2 west, 3 south) from a tile towards another.
  static int Facing(int from, int to) {
    // Rows grow southward, so a positive dy means south. The larger difference decides, and an
    // exact diagonal counts as east or west.
    int dx = TileX(to) - TileX(from), dy = TileY(to) - TileY(from);
    if (std::abs(dx) >= std::abs(dy)) return dx >= 0 ? 0 : 2;
    return dy >= 0 ? 3 : 1;
  }

  // A rectangular patrol route one tile inside the room walls, with arrows at its corners.
  bool LayPatrol(int room, int kind) {
    const Rect& r = rooms_[room].r;
    // A smaller room has no ring with a free tile between its corners.
    if (r.w < 5 || r.h < 5) return false;
    int x0 = r.x + 1, y0 = r.y + 1, x1 = r.x + r.w - 2, y1 = r.y + r.h - 2;
    std::vector<int> ring;
    // The top and bottom rows include the corners and the side columns leave them out, so no tile
    // is listed twice.
    for (int x = x0; x <= x1; ++x) ring.push_back(Idx(x, y0)), ring.push_back(Idx(x, y1));
    for (int y = y0 + 1; y < y1; ++y) ring.push_back(Idx(x0, y)), ring.push_back(Idx(x1, y));
    // The whole ring must be free before anything is written, so a refused route leaves no stray
    // arrows.
    for (int t : ring)
      if (solid_[t] || code_[t] || reserved_[t]) return false;
    // The arrows lead clockwise: east along the top, south on the right, west along the bottom and
    // north on the left.
    code_[Idx(x0, y0)] = kArrowEast;
    code_[Idx(x1, y0)] = kArrowSouth;
    code_[Idx(x1, y1)] = kArrowWest;
    code_[Idx(x0, y1)] = kArrowNorth;
    // Keeps later objects off the path, where they would stop the walkers.
    for (int t : ring) reserved_[t] = true;
    // One or two walkers, heading along the route (east on the top leg, west on the bottom).
    int walkers = r.w + r.h >= 16 ? 2 : 1;
    for (int i = 0; i < walkers; ++i) {
      bool top = i == 0;
      // Strictly between the corners, so a walker does not replace an arrow. The first starts on
      // the top leg and the second on the bottom one.
      int x = rng_.range(x0 + 1, x1 - 1), y = top ? y0 : y1;
      int t = Idx(x, y);
      if (code_[t]) continue;
      const MonsterKind& m = kMonsters[static_cast<size_t>(i == 0 ? kind : PickMonster(MonsterWeights()))];
      // Facing 0 is east and 2 is west, so both walkers already move with the arrows.
      code_[t] = static_cast<uint16_t>(m.patrol + m.step * PickTier() + (top ? 0 : 2));
      ++monsters_;
    }
    rooms_[room].loop = true;
    return true;
  }

  void PlaceMonster(int room, int kind) {
    const MonsterKind& m = kMonsters[static_cast<size_t>(kind)];
    std::vector<int> tiles = OpenTiles(room, false);
    if (tiles.empty()) return;
    int t = rng_.pick(tiles);
    int look = rooms_[room].entrance >= 0 ? rooms_[room].entrance : Centre(room);
    int dir = Facing(t, look);
    int tier = PickTier();
    if (m.stand == 0) {
      // Patrol-only kinds walk off in the facing until they meet a wall; the tile ahead must be free.
      const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, -1, 0, 1};
      int ahead = Idx(TileX(t) + dx[dir], TileY(t) + dy[dir]);
      if (roomOf_[ahead] != room || solid_[ahead] || blocked_[ahead]) return;
      code_[t] = static_cast<uint16_t>(m.patrol + m.step * tier + dir);
    } else {
      code_[t] = static_cast<uint16_t>(m.stand + m.step * tier + dir);
      // Some wait in ambush, deaf to gunfire until they see the player.
      bool lonely = true;
      for (int step : {1, -1, kMapSide, -kMapSide})
        if (ambush_[t + step] || solid_[t + step] || roomOf_[t + step] != room) lonely = false;
      if (lonely && rng_.chance(style_.ambushChance)) ambush_[t] = true;
    }
    reserved_[t] = true;
    ++monsters_;
  }

  bool Guarded(int room) const { return room != start_ && IsNormal(room); }

  void Populate() {
    std::vector<int> weights = MonsterWeights();
    int pains = 0;
    double density = 44 - 20 * progress_;
    if (style_.monsterPercent != 100) density = density * 100 / style_.monsterPercent;
    const int mostInARoom = 7 * std::max(100, style_.monsterPercent) / 100;
    std::vector<int> normal;
    for (size_t i = 0; i < rooms_.size(); ++i)
      if (IsNormal(static_cast<int>(i))) normal.push_back(static_cast<int>(i));

    // Keys first: they must lie where the plan put them.
    for (auto [room, key] : keyRooms_) Put(room, key, false);
    if (plan_.teleporters) PlaceTeleporters(normal);
    if (plan_.guardian) {
      int lair = -1;
      for (int room : normal)
        if (room != start_ && room != exitRoom_ && room != bossRoom_ &&
            (lair < 0 || rooms_[room].r.area() > rooms_[lair].r.area()))
          lair = room;
      int t = lair >= 0 ? FarFloor(lair, rooms_[lair].entrance) : -1;
      if (t >= 0) code_[t] = plan_.guardian, reserved_[t] = true;
    }

    for (int room : normal) {
      if (!Guarded(room)) continue;
      int count = static_cast<int>(rooms_[room].r.area() / density + rng_.range(0, 99) / 100.0);
      count = std::min(count, mostInARoom);
      if (room == exitRoom_) count = std::min(count, 1);
      if (room == bossRoom_) count = std::min(count, 3);
      if (count > 0 && rng_.chance(style_.patrolChance)) {
        int kind = PickMonster(weights);
        if (kind == kPain) kind = kImp;
        if (LayPatrol(room, kind)) count -= 2;
      }
      for (int i = 0; i < count; ++i) {
        int kind = PickMonster(weights);
        if (kind == kPain && ++pains > 2) kind = kShotguy;
        PlaceMonster(room, kind);
      }
      if (count > 0 && rng_.chance(40))
        for (int i = rng_.range(1, 2); i > 0; --i) Put(room, kBarrel, true, true);
      if (count > 0 && rng_.chance(15)) Put(room, kDeadGuard, false);
    }
    PlaceSupplies(normal);
    for (const Secret& s : secrets_) StockSecret(s.room, !s.vault);
    for (size_t i = 0; i < rooms_.size(); ++i)
      if (rooms_[i].kind != RoomKind::Void) Decorate(static_cast<int>(i));
    PlacePlanes();
  }

  // Flat decorations standing in the map, all of them blocking: a grate or fence across the ends of
  // some wide arches, narrowing the opening, and banners along the long walls of some rooms. They
  // draw from their own random stream so the rest of the level comes out as before.
  void PlacePlanes() {
    // Drawn once, so the level has either grates or fences and not a mixture.
    const uint16_t barrier = planeRng_.chance(50) ? kGrateEW : kFenceEW;
    for (auto [t, room] : arches_) {
      // An arch tile with floor east and west lets the way through east-west: its plane runs
      // north-south across it.
      const bool passageEW = Walkable(t - 1) && Walkable(t + 1) && !IsArch(t - 1) && !IsArch(t + 1);
      const int along = passageEW ? kMapSide : 1;
      // Exactly one neighbour along the opening is an arch tile at its end; in the middle both
      // are, and the tile is skipped.
      if (!IsArch(t - along) == !IsArch(t + along)) continue;  // only the ends of an arch
      int width = 1;
      for (int n = t + along; IsArch(n); n += along) ++width;
      for (int n = t - along; IsArch(n); n -= along) ++width;
      // Below three tiles the plane would take too much of the opening. With three, planes at both
      // ends still leave one tile to walk through.
      if (width < 3 || code_[t] || !planeRng_.chance(45)) continue;
      // The north-south code is one below the east-west one.
      TryBlocking(t, static_cast<uint16_t>(passageEW ? barrier - 1 : barrier));
    }
    for (size_t i = 0; i < rooms_.size(); ++i) {
      const Room& room = rooms_[i];
      if (room.kind != RoomKind::Normal || room.loop || room.r.w < 5 || room.r.h < 5 || !planeRng_.chance(30))
        continue;
      // The middle of one of the walls: a north or south wall takes an east-west banner.
      const Rect& r = room.r;
      // Sides 0 to 3 are west, east, north and south.
      const int side = planeRng_.range(0, 3);
      const int x = side == 0 ? r.x : side == 1 ? r.x + r.w - 1 : r.x + r.w / 2;
      const int y = side == 2 ? r.y : side == 3 ? r.y + r.h - 1 : r.y + r.h / 2;
      const int t = Idx(x, y);
      // A banner may not hide a pool or stand beside a door, an arch or a secret wall.
      if (solid_[t] || code_[t] || reserved_[t] || pool_[t] || NearDoorOrPush(t)) continue;
      TryBlocking(t, side >= 2 ? kBannerEW : kBannerNS);
    }
  }

  bool IsArch(int t) const {
    for (const auto& arch : arches_)
      if (arch.first == t) return true;
    return false;
  }

  // Puts a blocking object on the tile unless that would cut the level in two.
  void TryBlocking(int t, uint16_t code) {
    // The tile must be empty beforehand, because undoing the change sets its code to 0 instead of
    // restoring an old one.
    code_[t] = code;
    blocked_[t] = true;
    if (AllConnected()) return;
    blocked_[t] = false;
    code_[t] = 0;
  }

  // A pad at the centre of the room and, two tiles aside, the warp point where the pad of the
  // other room sets the player down, facing away from this pad.
  bool TeleportRoom(int room, uint16_t pad, uint16_t warp, int side, std::array<int, 2>& tiles) {
    int centre = Centre(room);
    // Side is +1 for east and -1 for west. The tile beyond the warp point must be free too, so
    // that the arriving player does not face a wall.
    int point = centre + 2 * side, beyond = centre + 3 * side;
    for (int t : {centre, centre + side, point, beyond})
      if (roomOf_[t] != room || solid_[t] || code_[t] || reserved_[t] || pool_[t]) return false;
    // Written only after the four tiles have passed, so a refusal leaves the room untouched.
    tiles = {centre, point};
    code_[centre] = pad;
    code_[point] = warp;
    return true;
  }

  // Two far rooms of one zone, joined by a teleporter each way.
  void PlaceTeleporters(const std::vector<int>& normal) {
    std::vector<std::pair<int, std::pair<int, int>>> pairs;
    for (int a : normal)
      for (int b : normal) {
        bool plain = a != start_ && b != start_ && a != exitRoom_ && b != exitRoom_ && a != bossRoom_ &&
                     b != bossRoom_;
        if (a != b && plain && rooms_[a].zone == rooms_[b].zone)
          pairs.push_back({Chebyshev(Centre(a), Centre(b)) + rng_.range(0, 8), {a, b}});
      }
    std::sort(pairs.begin(), pairs.end(), [](const auto& p, const auto& q) { return p.first > q.first; });
    for (const auto& [distance, rooms] : pairs) {
      std::array<int, 2> first{}, second{};
      if (!TeleportRoom(rooms.first, kTeleportEast, kWarpWest, -1, first)) continue;
      if (!TeleportRoom(rooms.second, kTeleportWest, kWarpEast, 1, second)) {
        for (int t : first) code_[t] = 0;
        continue;
      }
      for (int t : {first[0], first[1], second[0], second[1]})
        for (int n :
             {0, -1, 1, -kMapSide, kMapSide, -kMapSide - 1, -kMapSide + 1, kMapSide - 1, kMapSide + 1})
          if (n == 0 || style_.padsClear) reserved_[t + n] = true;
      for (int t : {first[0], second[0]}) MarkExitFloor(t);
      return;
    }
  }

  // A room off the main way in an early zone if there is one: where a weapon or supplies wait.
  int SideRoom(const std::vector<int>& normal, int maxZone) {
    std::vector<int> side, any;
    for (int room : normal) {
      // The zone limit keeps an item in front of the later key doors, where it is still of use.
      // The start room lies in zone 0, so the second list is not empty.
      if (rooms_[room].zone > maxZone || room == exitRoom_) continue;
      any.push_back(room);
      if (!rooms_[room].onPath && room != start_) side.push_back(room);
    }
    return side.empty() ? rng_.pick(any) : rng_.pick(side);
  }

  void PlaceSupplies(const std::vector<int>& normal) {
    // A running number for the unlock steps: episode 1, map 1 gives 11, where launchers and
    // rockets begin. Secret levels count as map 8 of their episode.
    const int level = plan_.episode * 10 + std::min(plan_.mapIndex, 8);
    const double t = progress_;
    auto anyRoom = [&] { return rng_.pick(normal); };
    auto scatter = [&](uint16_t code, int count) {
      for (int i = 0; i < count; ++i) Put(anyRoom(), code, false);
    };
    // A level with few monsters is supplied as if it had eight: 8 / 3 + 2 = 4 clips and 8 / 4 + 1
    // = 3 lots of shells.
    int m = std::max(monsters_, 8);
    if (!plan_.specialWeaponOnly) {
      // Weapons the player may have lost to a death, handed out again in side rooms.
      Put(SideRoom(normal, 0), kShotgun, false);
      if (level >= 2) Put(SideRoom(normal, 1), kChaingun, false);
      if (level >= 6 && rng_.chance(60)) Put(SideRoom(normal, 2), kTwinbore, false);
      if (level >= 11) Put(SideRoom(normal, 2), kLauncher, false);
      if (level >= 21) Put(SideRoom(normal, 3), kPlasmaGun, false);
      if (plan_.mapIndex == 0) Put(SideRoom(normal, 0), kChainsaw, false);
      if (plan_.mapIndex == 1) Put(SideRoom(normal, 1), kBackpack, false);
      scatter(kClip, m / 3 + 2);
      scatter(kAmmoBox, 1 + static_cast<int>(2 * t));
      scatter(kShells, m / 4 + 1);
      if (t >= 0.2) scatter(kShellBox, 1 + static_cast<int>(2 * t));
      // Ammunition starts at the level that brings its weapon: rockets with the launcher at 11 and
      // cells with the plasma gun at 21.
      if (level >= 11) scatter(kRocket, m / 6 + 1);
      if (level >= 18) scatter(kRocketBox, 1);
      if (level >= 21) scatter(kCell, m / 6 + 1);
      if (level >= 28) scatter(kCellPack, 1);
    }
    // A cache for the boss fight in the room before the boss's room.
    if (bossRoom_ >= 0 && rooms_[bossRoom_].parent >= 0) {
      // The parent is the room that the player must cross to reach the boss.
      int before = rooms_[bossRoom_].parent;
      std::vector<uint16_t> cache = {kHealthPack, kHealthPack, kArmor};
      if (!plan_.specialWeaponOnly) cache.insert(cache.end(), {kShellBox, kShellBox, kAmmoBox});
      if (!plan_.specialWeaponOnly && level >= 11) cache.insert(cache.end(), {kRocketBox, kRocketBox});
      if (!plan_.specialWeaponOnly && level >= 21) cache.insert(cache.end(), {kCellPack, kCellPack});
      for (uint16_t item : cache) Put(before, item, false);
    }
    scatter(kStimpack, m / 6 + 1);
    scatter(kHealthPack, m / 8 + 1);
    if (rng_.chance(70)) Put(SideRoom(normal, 1), kArmor, false);
    if (rng_.chance(20)) Put(SideRoom(normal, 1), kBerserk, false);
    // Zone 0, so that the suit can be found before the first key door.
    if (pools_) Put(SideRoom(normal, 0), kBiosuit, false);
    // A line of bonuses along a wall of one room leads the eye.
    for (int run = rng_.range(1, 2); run > 0; --run) {
      int room = anyRoom();
      uint16_t bonus = rng_.chance(50) ? kHealthBonus : kArmorBonus;
      std::vector<int> edge = OpenTiles(room, true);
      // Open edge tiles come row by row from the top, so the first six usually form a line along
      // the upper wall.
      for (size_t i = 0; i < edge.size() && i < 6; i += 1) code_[edge[i]] = bonus;
    }
  }

  void StockSecret(int room, bool secretArea) {
    // The marker is set before the treasure, which then cannot take its tile.
    int marker = Centre(room);
    if (solid_[marker] || code_[marker] || reserved_[marker]) marker = FarFloor(room, -1);
    // A vault gets its treasure without the marker.
    if (marker >= 0 && secretArea) code_[marker] = kSecretMarker;
    std::vector<uint16_t> treasure = {kVitaglobe, kBackpack, kArmor, kHealthPack, kStimpack, kBerserk};
    if (!plan_.specialWeaponOnly) treasure.insert(treasure.end(), {kAmmoBox, kShellBox});
    if (progress_ >= 0.25) treasure.insert(treasure.end(), {kAegisPlate, kShadowveil, kGleamvisor});
    if (progress_ >= 0.35) treasure.push_back(kGodsphere);
    if (progress_ >= 0.5) treasure.push_back(kOmniglobe);
    if (progress_ >= 0.4 && !plan_.specialWeaponOnly)
      treasure.insert(treasure.end(), {kRocketBox, kCellPack});
    // A progress of 0.75 is first passed at episode 3, map 0, with 27 / 35 or about 0.77.
    if (progress_ >= 0.75 && !plan_.specialWeaponOnly) treasure.push_back(kNovacannon);
    // The draws are independent, so the same treasure may come up twice.
    for (int i = rng_.range(2, 3); i > 0; --i) Put(room, rng_.pick(treasure), false);
  }

  void Decorate(int room) {
    const Rect& r = rooms_[room].r;
    const MapTheme& look = *rooms_[room].theme;
    // Lights down the middle of the room.
    if (r.w >= 3 && r.h >= 3 && !look.lights.empty()) {
      uint16_t light = rng_.pick(look.lights);
      int spacing = rng_.range(4, 6);
      bool alongX = r.w >= r.h;
      int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
      int length = alongX ? r.w : r.h;
      for (int k = (length % spacing) / 2 + 1; k < length - 1; k += spacing) {
        int t = alongX ? Idx(r.x + k, cy) : Idx(cx, r.y + k);
        if (!solid_[t] && !code_[t] && !reserved_[t] && !pool_[t]) code_[t] = light;
      }
    }
    // Furniture along the walls, never in front of a door or where it would cut the level.
    if (!rooms_[room].loop && !look.props.empty()) {
      uint16_t prop = rng_.pick(look.props);
      for (int i = r.area() / 40; i > 0; --i)
        Put(room, rng_.chance(70) ? prop : rng_.pick(look.props), true, true);
    }
    if (!look.litter.empty() && rng_.chance(40)) Put(room, rng_.pick(look.litter), false);
  }

  // ---- output -------------------------------------------------------------------------------

  int WallLook(int t) const {
    if (solid_[t] > 0) return solid_[t];
    int x = TileX(t), y = TileY(t), best = -1;
    for (int room : {RoomAt(x + 1, y), RoomAt(x - 1, y), RoomAt(x, y + 1), RoomAt(x, y - 1)})
      if (room >= 0 && (best < 0 || rooms_[room].priority > rooms_[best].priority)) best = room;
    if (best < 0) return theme_.walls.front();
    // Accent tiles set into the long walls of some rooms.
    const Room& owner = rooms_[best];
    int along = (x >= owner.r.x && x < owner.r.x + owner.r.w) ? x - owner.r.x : y - owner.r.y;
    const std::vector<int>& accents = owner.theme->accents;
    if (owner.accented && !accents.empty() && along % 4 == 2 && !NearDoorOrPush(t))
      return accents[static_cast<size_t>(best) % accents.size()];
    return owner.wall;
  }

  void Emit(MapPlanes& out) {
    // Rooms joined by arches share an area; the others have one each.
    std::vector<int> group(rooms_.size());
    for (size_t i = 0; i < group.size(); ++i) group[i] = static_cast<int>(i);
    auto root = [&](int r) {
      while (group[static_cast<size_t>(r)] != r) r = group[static_cast<size_t>(r)];
      return r;
    };
    for (auto [a, b] : joined_) group[static_cast<size_t>(root(std::max(a, b)))] = root(std::min(a, b));
    for (size_t i = 0, area = 0; i < rooms_.size(); ++i) {
      if (rooms_[i].kind == RoomKind::Void) continue;
      int r = root(static_cast<int>(i));
      rooms_[i].area =
          r == static_cast<int>(i) ? static_cast<int>(area++) : rooms_[static_cast<size_t>(r)].area;
    }
    for (int t = 0; t < kMapTiles; ++t) {
      int room = roomOf_[t];
      uint16_t& p0 = out.plane[0][t];
      uint16_t& p2 = out.plane[2][t];
      out.plane[1][t] = code_[t];
      // Door tiles come first, as they belong to no room and would otherwise be written as wall.
      if (doorAt_[t]) {
        for (const Door& door : doors_)
          if (door.tile == t) {
            p0 = DoorCode(door.vertical, door.lock);
            // A door tile has no floor or ceiling of its own and borrows them from the tile to its
            // west or north.
            int side = door.vertical ? t - 1 : t - kMapSide;
            p2 = look_[side];
          }
      } else if (room >= 0 && !solid_[t]) {
        p0 = ambush_[t] ? kAmbush : static_cast<uint16_t>(kFirstArea + rooms_[room].area);
        p2 = look_[t];
      } else {
        int wall = WallLook(t);
        // A secret wall takes the look of the room it is seen from. The usual choice by priority
        // might show the wall of the hidden room and give it away; a hinted one gets an accent on
        // purpose.
        for (const Secret& s : secrets_)
          if (s.wallTile == t)
            wall = s.hinted && !theme_.accents.empty()
                       ? theme_.accents[static_cast<size_t>(s.room) % theme_.accents.size()]
                       : rooms_[s.parent].wall;
        p0 = WallCode(wall);
        // Plane 2 of a wall tile holds a patch number, here the switch, and 0 means a bare wall.
        auto sw = switchAt_.find(t);
        p2 = sw != switchAt_.end() ? sw->second : 0;
      }
    }
    // A few plain decorations on walls that face into rooms.
    for (int t = 0; t < kMapTiles; ++t) {
      // The cheap test runs first, so a random number is drawn only for tiles that can take a
      // patch.
      if (!IsDecorable(out, t) || !rng_.chance(3)) continue;
      out.plane[2][t] = rng_.pick(theme_.patches);
    }
  }

  // Bare walls that face a room qualify. Switches, secret walls and the surroundings of doors and
  // arches are left alone.
  bool IsDecorable(const MapPlanes& out, int t) const {
    if (WallNumber(out.plane[0][t]) == 0 || out.plane[2][t] != 0 || out.plane[1][t] != 0 || NearDoorOrPush(t))
      return false;
    if (solid_[t] > 0 || theme_.patches.empty()) return false;
    int x = TileX(t), y = TileY(t);
    return RoomAt(x + 1, y) >= 0 || RoomAt(x - 1, y) >= 0 || RoomAt(x, y + 1) >= 0 || RoomAt(x, y - 1) >= 0;
  }

  const LevelPlan& plan_;
  const LevelStyle& style_;
  const MapTheme& theme_;
  Rng rng_;
  Rng planeRng_;
  double progress_ = 0;
  Rect protect_;
  std::vector<Room> rooms_;
  std::vector<Link> links_;
  std::vector<size_t> treeLinks_;
  // Keyed by position in links_, like treeLinks_, so both hold only while that list keeps its
  // order.
  std::map<size_t, int> lockOf_;
  std::vector<Door> doors_;
  std::vector<Secret> secrets_;
  std::vector<std::pair<int, int>> arches_;  // floor tiles cut through a wall, and their room
  std::vector<std::pair<int, int>> joined_;  // rooms that an arch joins into one area
  std::vector<bool> isParent_;
  std::vector<std::pair<int, uint16_t>> keyRooms_;
  std::vector<int> path_;
  // The patch to show on a wall tile that carries a switch.
  std::map<int, uint16_t> switchAt_;
  std::array<int, kMapTiles> roomOf_{};
  std::array<int, kMapTiles> solid_{};  // wall number of a column standing in a room
  // A blocked tile holds an object that stops the player; a reserved one can be walked on but
  // takes no further objects.
  std::array<bool, kMapTiles> blocked_{}, reserved_{}, doorAt_{}, ambush_{}, pool_{};
  // code_ becomes plane 1, with 0 for nothing placed. look_ holds ceiling and floor for plane 2.
  std::array<uint16_t, kMapTiles> code_{}, look_{};
  int start_ = -1, exitRoom_ = -1, bossRoom_ = -1, target_ = -1, gatewayRoom_ = -1, secretExitRoom_ = -1;
  int startTile_ = 0, monsters_ = 0;
  bool pools_ = false;
};

// The tiles where a push wall may come to rest, pushed from whichever side a player can stand on: it
// slides on over up to three open tiles and stays on the last.
std::vector<bool> PushWallRests(const MapPlanes& map) {
  auto open = [&map](int x, int y) {
    return x > 0 && y > 0 && x < kMapSide - 1 && y < kMapSide - 1 && WallNumber(map.at(0, x, y)) == 0 &&
           !IsDoor(map.at(0, x, y)) && !IsBlockingStatic(map.at(1, x, y));
  };
  std::vector<bool> rests(kMapTiles, false);
  for (int y = 1; y < kMapSide - 1; ++y)
    for (int x = 1; x < kMapSide - 1; ++x) {
      if (WallNumber(map.at(0, x, y)) == 0 || map.at(1, x, y) != kPushWall) continue;
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        if (!open(x - dx, y - dy)) continue;
        int k = 0;
        while (k < 3 && open(x + (k + 1) * dx, y + (k + 1) * dy)) ++k;
        if (k > 0) rests[Idx(x + k * dx, y + k * dy)] = true;
      }
    }
  return rests;
}

// What a pushed wall would bury: an end, the gateway or a key lying where it comes to rest, or an
// exit switch that can be used only from there. Empty when there is none.
std::string BuriedByAPushWall(const MapPlanes& map) {
  const std::vector<bool> rests = PushWallRests(map);
  for (int t = 0; t < kMapTiles; ++t) {
    const uint16_t code = map.plane[1][t];
    const bool secret = code == kSecretExit || code == kGateway;
    const bool needed = code == kExit || code == kSecretExit || code == kVictory || code == kGateway ||
                        code == kYellowKey || code == kBlueKey || code == kRedKey;
    if (!needed) continue;
    const char* what = secret ? "its secret exit" : code == kExit || code == kVictory ? "its exit" : "a key";
    if (WallNumber(map.plane[0][t]) == 0) {
      if (rests[static_cast<size_t>(t)]) return std::string(what) + " lies where a push wall comes to rest";
      continue;
    }
    if (code != kExit && code != kSecretExit) continue;
    bool usable = false;
    for (int n : {t - 1, t + 1, t - kMapSide, t + kMapSide})
      if (n >= 0 && n < kMapTiles && WallNumber(map.plane[0][n]) == 0 && !rests[static_cast<size_t>(n)])
        usable = true;
    if (!usable) return std::string(what) + "'s switch is used only from where a push wall comes to rest";
  }
  return {};
}

}  // namespace

std::string WhyLevelFails(const LevelPlan& plan, const MapPlanes& map) {
  MapAssets everything{1 << 20, [](int) { return true; }, [](int) { return true; }};
  if (std::vector<std::string> problems = CheckMap(map, plan.number, everything); !problems.empty()) {
    // The check names the map; the caller does that.
    const std::string named = "map " + std::to_string(plan.number) + ": ";
    return problems.front().rfind(named, 0) == 0 ? problems.front().substr(named.size()) : problems.front();
  }
  MapReach walked = AnalyseMapReach(map, plan.number);
  MapReach secret = AnalyseMapReach(map, plan.number, true);
  if (std::string buried = BuriedByAPushWall(map); !buried.empty()) return buried;
  if (walked.secretExit) return "its secret exit lies in the open";
  if (walked.gateway) return "the gateway item lies in the open";
  if (plan.secretExit && !secret.secretExit) return "its secret exit cannot be reached";
  if (plan.gateway && !secret.gateway) return "the gateway item cannot be reached";
  switch (plan.end) {
    case LevelEnd::Exit:
      return walked.exit ? "" : "its exit cannot be reached";
    case LevelEnd::BossKey:
    case LevelEnd::Victory:
      return walked.victory ? "" : "its victory tile cannot be reached";
    case LevelEnd::FinalBoss:
      return walked.finalBoss ? "" : "its final boss cannot be reached";
  }
  return "it has no known way to end";
}

GeneratedMap GenerateLevel(const LevelPlan& plan, uint64_t seed) {
  GeneratedMap result;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    MapPlanes planes;
    LevelBuilder builder(plan, seed + static_cast<uint64_t>(attempt) * 0x51ED27u);
    result.attempts = attempt + 1;
    result.failure = builder.Build(planes);
    if (result.failure.empty()) result.failure = WhyLevelFails(plan, planes);
    if (result.failure.empty()) {
      result.planes = planes;
      return result;
    }
  }
  result.attempts = -1;
  return result;
}
