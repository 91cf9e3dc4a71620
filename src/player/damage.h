// What hurts and heals the player: TakeDamage with difficulty, god mode, invulnerability and
// armour, the way into the death sequence, the health and armour gifts with their caps, and the
// two damaging floors with the biosuit that protects from them.
#pragma once

#include <cstdint>

struct objstruct;

inline constexpr int NUKAGEFLOOR = 148;  // floor textures (low byte of plane 2) that hurt
inline constexpr int LAVAFLOOR = 151;
inline constexpr int NUKAGETICS = 69;  // a check once the counter passes this
inline constexpr int LAVATICS = 34;
inline constexpr int OUCHFRAMES = 70;  // frames of the pain face after a heavy hit
inline constexpr int OUCHDAMAGE = 20;  // the least damage that shows it

inline constexpr int HEALSELFCAP = 100;
inline constexpr int HEALBONUSCAP = 200;
inline constexpr int GIVEARMORCAP = 100;
inline constexpr int ARMORBONUSCAP = 200;

extern objstruct* LastAttacker;  // the source of the last damage, null for the floors
// What dealt the damage that killed the player, or null; the death sequence turns towards it.
extern objstruct* killerobj;
extern std::int16_t ouchcount;    // frames left of the pain face
extern std::uint8_t nukagecount;  // tics since the last nukage check
extern std::uint8_t lavacount;    // tics since the last lava check

// attacker may be null. Ends the level with ps_died when health reaches 0.
void TakeDamage(int points, objstruct* attacker);
void HealSelf(int points);    // up to 100
void HealBonus(int points);   // up to 200
void GiveArmor(int points);   // up to 100
void ArmorBonus(int points);  // up to 200
// Once per frame of play: counts the frame's tics and hurts a player on nukage or lava.
void DamageableFloors();
