// SoundEffectType.h: the game's sound effects, played by name through the SoundManager.
#pragma once

#include <cstdint>

#include "platform/core/FieldTraits.h"

namespace ovelka {

// Values are fixed: scene files and the catalogue name them, and 0 is what an unset sound field plays.
enum class SoundEffectType : int32_t {
    // Also the value of a zero-initialised SoundEffectType{}, so 0 cannot stand for "no sound".
    GlassBottle = 0,
    DoorOpen = 1,
    DoorClose = 2,
    DoorHorrorOpen = 3,
    DoorSlam = 4,
    // The variants are separate effects with numbers of their own; a third one could not take 7,
    // which HeartBeat holds, and would go to the end.
    JumpScare_0 = 5,
    JumpScare_1 = 6,
    HeartBeat = 7,
    AlmirahMetalOpen_0 = 8,
    AlmirahMetalOpen_1 = 9,
    AlmirahMetalOpen_2 = 10,
    AlmirahMetalClose = 11,
    TesmiScream = 12,
    PotDrop = 13,
    PossessedLaugh = 14,
    ReSpawnMantra = 15,
    RockDrag = 16,
    ItemPickup = 17,
    // Numbered 18 although RockDrag is 16: related sounds need not be neighbours, so no code
    // should rely on ranges.
    RockDragShort = 18,
    OvelkaAlert = 19,
    // The highest number in use, so the next effect takes 21.
    OvelkaChase = 20,
};
// Pairs each value with its text. The list is separate from the enum, so a new effect needs a line
// in both, and a changed text would break files that hold the old one.
OVELKA_ENUM(SoundEffectType,
            {SoundEffectType::GlassBottle, "GlassBottle"},
            {SoundEffectType::DoorOpen, "DoorOpen"},
            {SoundEffectType::DoorClose, "DoorClose"},
            {SoundEffectType::DoorHorrorOpen, "DoorHorrorOpen"},
            {SoundEffectType::DoorSlam, "DoorSlam"},
            {SoundEffectType::JumpScare_0, "JumpScare_0"},
            {SoundEffectType::JumpScare_1, "JumpScare_1"},
            {SoundEffectType::HeartBeat, "HeartBeat"},
            {SoundEffectType::AlmirahMetalOpen_0, "AlmirahMetalOpen_0"},
            {SoundEffectType::AlmirahMetalOpen_1, "AlmirahMetalOpen_1"},
            {SoundEffectType::AlmirahMetalOpen_2, "AlmirahMetalOpen_2"},
            {SoundEffectType::AlmirahMetalClose, "AlmirahMetalClose"},
            {SoundEffectType::TesmiScream, "TesmiScream"},
            {SoundEffectType::PotDrop, "PotDrop"},
            {SoundEffectType::PossessedLaugh, "PossessedLaugh"},
            {SoundEffectType::ReSpawnMantra, "ReSpawnMantra"},
            {SoundEffectType::RockDrag, "RockDrag"},
            {SoundEffectType::ItemPickup, "ItemPickup"},
            {SoundEffectType::RockDragShort, "RockDragShort"},
            {SoundEffectType::OvelkaAlert, "OvelkaAlert"},
            {SoundEffectType::OvelkaChase, "OvelkaChase"})

}  // namespace ovelka
