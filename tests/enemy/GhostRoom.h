// GhostRoom.h: the ghost's test room on the shared test world: a 40 × 40 m floor with a navigation mesh built at
// load, the sound manager with the game's catalogue, the player's body (its origin at the feet) at the origin, and the ghost with
// her agent, animator, anklet bells, jump scare, chase music and murmur sources, four waypoints and two respawn
// points.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "enemy/Jumpscare.h"
#include "enemy/Ovelka.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "player/MovementController.h"
#include "support/World.h"

namespace ovelka::test {

// The ghost's rotation that faces the player from her default place.
inline const char* kFacingPlayer = "[0, 180, 0]";

struct GhostSetup {
    std::string ghostPosition = "[0, 0, 8]";
    std::string ghostRotation = "[0, 0, 0]";  // facing away from the player, along +Z
    std::string ovelka;     // more fields of Ovelka, each starting with a comma
    std::string jumpscare;  // more fields of Jumpscare, each starting with a comma
    std::string waypoints = R"([{"ref": "WP0"}, {"ref": "WP1"}, {"ref": "WP2"}, {"ref": "WP3"}])";
    std::string respawnPoints = R"([{"ref": "Respawn0"}, {"ref": "Respawn1"}])";
    bool god = false;
    std::string objects;    // more objects, each starting with a comma
};

class GhostRoom : public testing::Test {
protected:
    void Load(const GhostSetup& s = {}) {
        ASSERT_TRUE(world.Load(R"(
            {"name": "Floor", "position": [0, -0.1, 0], "scale": [40, 0.2, 40], "components": [{"type": "BoxCollider"}]},
            {"name": "NavMesh", "components": [{"type": "NavMeshSurface"}]},
            {"name": "Sound", "components": [{"type": "AudioSource", "playOnAwake": false},
                {"type": "SoundManager", "soundEffectData": "audio/SoundEffectsData.json"}]},
            {"name": "Player", "position": [0, 0.1, 0], "components": [
                {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8},
                {"type": "MovementController"}, {"type": "GodMode", "_isGod": )" + std::string(s.god ? "true" : "false") + R"(}],
             "children": [{"name": "Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
                           "components": [{"type": "Camera"}, {"type": "AudioListener"}]}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "Scare", "active": false},
            {"name": "ChaseMusic", "components": [{"type": "AudioSource", "clip": "audio/music/ChaseMusic.ogg",
                "loop": true, "playOnAwake": false}]},
            {"name": "Murmurs", "components": [{"type": "AudioSource", "playOnAwake": false}]},
            {"name": "WP0", "position": [6, 0, 6]}, {"name": "WP1", "position": [6, 0, -6]},
            {"name": "WP2", "position": [-6, 0, -6]}, {"name": "WP3", "position": [-6, 0, 6]},
            {"name": "Respawn0", "position": [15, 0, 15]}, {"name": "Respawn1", "position": [-15, 0, 15]},
            {"name": "Ghost", "position": )" + s.ghostPosition + R"(, "rotation": )" + s.ghostRotation + R"(,
             "components": [
                {"type": "AudioSource", "clip": "audio/ghost/AnkletBells.ogg", "loop": true, "playOnAwake": false},
                {"type": "NavMeshAgent", "_acceleration": 100, "_angularSpeed": 720},
                {"type": "Animator", "controller": "anim/Ovelka.json"},
                {"type": "Jumpscare", "_jumpScare": {"ref": "Scare"})" + s.jumpscare + R"(},
                {"type": "Ovelka", "_playerTransform": {"ref": "Player"}, "waypoints": )" + s.waypoints + R"(,
                 "_respawnPoints": )" + s.respawnPoints + R"(, "obstacleMask": ["Default"],
                 "_chaseMusicAudioSource": {"ref": "ChaseMusic"}, "_randomSoundSource": {"ref": "Murmurs"},
                 "_randomSounds": ["audio/ghost/Murmur_0.ogg", "audio/ghost/Murmur_1.ogg"])" + s.ovelka + R"(}],
             "children": [{"name": "Body", "children": [{"name": "Head"}, {"name": "ArmL"}, {"name": "ArmR"}]}]})" +
                               s.objects));
        world.Frames(2);  // first frames: the ghost's setup, the player settles on the floor
    }

    Ovelka& Ghost() { return world.Get<Ovelka>("Ghost"); }
    NavMeshAgent& Agent() { return world.Get<NavMeshAgent>("Ghost"); }
    anim::Animator& Anim() { return world.Get<anim::Animator>("Ghost"); }
    Jumpscare& Scare() { return world.Get<Jumpscare>("Ghost"); }
    MovementController& Player() { return world.Get<MovementController>("Player"); }
    Transform& PlayerBody() { return world.Object("Player").transform(); }
    Transform& GhostBody() { return world.Object("Ghost").transform(); }
    AudioSource& ChaseMusic() { return world.Get<AudioSource>("ChaseMusic"); }
    AudioSource& Anklet() { return world.Get<AudioSource>("Ghost"); }
    // The scare object, inactive but for the scare.
    GameObject& ScareObject() { return world.AnyObject("Scare"); }
    // Puts the player's body at a point of the floor (x, z), standing.
    void PlacePlayer(float x, float z) {
        PlayerBody().SetPosition(vec3(x, PlayerBody().Position().y, z));
    }
    Ovelka::State State() { return Ghost().CurrentState(); }
    size_t Played(const std::string& clip) {
        size_t n = 0;
        for (const std::string& c : world.PlayedClips()) n += c.find(clip) != std::string::npos;
        return n;
    }

    World world;
};

}  // namespace ovelka::test
