#include "platform/anim/figure_clips.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv::figure {

namespace {

using Track = Clip::Track;
using Shift = Clip::Shift;
constexpr float kOnce = -1;  // loop_from of a clip that plays once

// ---- Locomotion --------------------------------------------------------------------------

// Standing: breathing, arms loose, a glance to each side. Loops.
Clip Idle() {
  return Clip(
      "idle", 4.0f, 0,
      {
          {kBody, {{0, {1, 0, 0}}, {2, {3, 0, 0}}, {4, {1, 0, 0}}}},
          {kHead, {{0, {2, 0, 0}}, {1.3f, {0, 10, 0}}, {2.6f, {-1, -7, 0}}, {4, {2, 0, 0}}}},
          {kArmLeft, {{0, {0, 0, -4}}, {2, {2, 0, -6}}, {4, {0, 0, -4}}}},
          {kArmRight, {{0, {0, 0, 4}}, {2, {2, 0, 6}}, {4, {0, 0, 4}}}},
          {kForearmLeft, {{0, {-8, 0, 0}}, {2, {-12, 0, 0}}, {4, {-8, 0, 0}}}},
          {kForearmRight, {{0, {-8, 0, 0}}, {2, {-12, 0, 0}}, {4, {-8, 0, 0}}}},
      });
}

// One stride, left foot striking at 0 and right at 0.5; its rate follows the walking speed.
// The knee folds as the foot swings through and the hips dip at each strike.
Clip Walk() {
  return Clip("walk", 1.0f, 0,
              {
                  {kLegLeft, {{0, {-24, 0, 0}}, {0.5f, {20, 0, 0}}, {1, {-24, 0, 0}}}},
                  {kShinLeft,
                   {{0, {4, 0, 0}},
                    {0.3f, {8, 0, 0}},
                    {0.55f, {25, 0, 0}},
                    {0.72f, {60, 0, 0}},
                    {0.9f, {12, 0, 0}},
                    {1, {4, 0, 0}}}},
                  {kLegRight, {{0, {20, 0, 0}}, {0.5f, {-24, 0, 0}}, {1, {20, 0, 0}}}},
                  {kShinRight,
                   {{0, {25, 0, 0}},
                    {0.22f, {60, 0, 0}},
                    {0.4f, {12, 0, 0}},
                    {0.5f, {4, 0, 0}},
                    {0.8f, {8, 0, 0}},
                    {1, {25, 0, 0}}}},
                  {kArmLeft, {{0, {18, 0, -3}}, {0.5f, {-18, 0, -3}}, {1, {18, 0, -3}}}},
                  {kArmRight, {{0, {-18, 0, 3}}, {0.5f, {18, 0, 3}}, {1, {-18, 0, 3}}}},
                  {kForearmLeft, {{0, {-10, 0, 0}}, {0.5f, {-30, 0, 0}}, {1, {-10, 0, 0}}}},
                  {kForearmRight, {{0, {-30, 0, 0}}, {0.5f, {-10, 0, 0}}, {1, {-30, 0, 0}}}},
                  {kBody, {{0, {3, 5, 0}}, {0.5f, {3, -5, 0}}, {1, {3, 5, 0}}}},
                  {kHead, {{0, {-2, -4, 0}}, {0.5f, {-2, 4, 0}}, {1, {-2, -4, 0}}}},
              },
              {{0, {0, -0.025f, 0}},
               {0.25f, {0, 0.01f, 0}},
               {0.5f, {0, -0.025f, 0}},
               {0.75f, {0, 0.01f, 0}},
               {1, {0, -0.025f, 0}}});
}

// One running stride, on the same feet as the walk's: knees high, the heel kicked up behind,
// elbows bent and pumping, the body leaning into it.
Clip Run() {
  return Clip("run", 1.0f, 0,
              {
                  {kLegLeft, {{0, {-45, 0, 0}}, {0.5f, {30, 0, 0}}, {1, {-45, 0, 0}}}},
                  {kShinLeft,
                   {{0, {15, 0, 0}},
                    {0.25f, {20, 0, 0}},
                    {0.5f, {45, 0, 0}},
                    {0.7f, {110, 0, 0}},
                    {0.9f, {50, 0, 0}},
                    {1, {15, 0, 0}}}},
                  {kLegRight, {{0, {30, 0, 0}}, {0.5f, {-45, 0, 0}}, {1, {30, 0, 0}}}},
                  {kShinRight,
                   {{0, {45, 0, 0}},
                    {0.2f, {110, 0, 0}},
                    {0.4f, {50, 0, 0}},
                    {0.5f, {15, 0, 0}},
                    {0.75f, {20, 0, 0}},
                    {1, {45, 0, 0}}}},
                  {kArmLeft, {{0, {35, 0, -8}}, {0.5f, {-40, 0, -8}}, {1, {35, 0, -8}}}},
                  {kArmRight, {{0, {-40, 0, 8}}, {0.5f, {35, 0, 8}}, {1, {-40, 0, 8}}}},
                  {kForearmLeft, {{0, {-70, 0, 0}}, {0.5f, {-100, 0, 0}}, {1, {-70, 0, 0}}}},
                  {kForearmRight, {{0, {-100, 0, 0}}, {0.5f, {-70, 0, 0}}, {1, {-100, 0, 0}}}},
                  {kBody, {{0, {10, 7, 0}}, {0.5f, {10, -7, 0}}, {1, {10, 7, 0}}}},
                  {kHead, {{0, {-8, -5, 0}}, {0.5f, {-8, 5, 0}}, {1, {-8, -5, 0}}}},
              },
              {{0, {0, -0.06f, 0}},
               {0.25f, {0, 0.03f, 0}},
               {0.5f, {0, -0.06f, 0}},
               {0.75f, {0, 0.03f, 0}},
               {1, {0, -0.06f, 0}}});
}

// ---- Gestures at a car -------------------------------------------------------------------

// The right hand raised high and waved from the elbow.
Clip Hello() {
  return Clip(
      "hello", 2.4f, kOnce,
      {
          {kArmRight,
           {{0, {0, 0, 0}},
            {0.4f, {-10, 0, 120}},
            {1.6f, {-10, 0, 120}},
            {2.0f, {-5, 0, 20}},
            {2.4f, {0, 0, 0}}}},
          {kForearmRight,
           {{0, {0, 0, 0}},
            {0.4f, {0, 0, 60}},
            {0.6f, {0, 0, 35}},
            {0.8f, {0, 0, 80}},
            {1.0f, {0, 0, 35}},
            {1.2f, {0, 0, 80}},
            {1.4f, {0, 0, 35}},
            {1.6f, {0, 0, 60}},
            {2.0f, {-20, 0, 0}},
            {2.4f, {0, 0, 0}}}},
          {kBody, {{0, {0, 0, 0}}, {0.4f, {0, 0, 4}}, {1.8f, {0, 0, 4}}, {2.4f, {0, 0, 0}}}},
          {kHead, {{0, {0, 0, 0}}, {0.4f, {-5, 0, -6}}, {1.8f, {-5, 0, -6}}, {2.4f, {0, 0, 0}}}},
      });
}

// A shake of the head and a finger wagged at the car.
Clip TalkNo() {
  return Clip("talk_no", 2.0f, kOnce,
              {
                  {kHead,
                   {{0, {0, 0, 0}},
                    {0.25f, {0, 25, 0}},
                    {0.5f, {0, -25, 0}},
                    {0.75f, {0, 25, 0}},
                    {1.0f, {0, -25, 0}},
                    {1.25f, {0, 18, 0}},
                    {1.5f, {0, 0, 0}}}},
                  {kArmRight,
                   {{0, {0, 0, 0}}, {0.3f, {-35, 0, 10}}, {1.5f, {-35, 0, 10}}, {2.0f, {0, 0, 0}}}},
                  {kForearmRight,
                   {{0, {0, 0, 0}},
                    {0.3f, {-75, 0, 0}},
                    {0.5f, {-75, 0, -15}},
                    {0.7f, {-75, 0, 15}},
                    {0.9f, {-75, 0, -15}},
                    {1.1f, {-75, 0, 15}},
                    {1.3f, {-75, 0, 0}},
                    {1.5f, {-75, 0, 0}},
                    {2.0f, {0, 0, 0}}}},
              });
}

// Both fists shaken over the head, the face turned up at the car.
Clip Angry1() {
  return Clip(
      "angry1", 2.4f, kOnce,
      {
          {kArmRight,
           {{0, {0, 0, 0}},
            {0.35f, {-150, 0, 15}},
            {0.55f, {-135, 0, 15}},
            {0.75f, {-150, 0, 15}},
            {0.95f, {-135, 0, 15}},
            {1.15f, {-150, 0, 15}},
            {1.35f, {-135, 0, 15}},
            {1.8f, {-60, 0, 10}},
            {2.4f, {0, 0, 0}}}},
          {kArmLeft,
           {{0, {0, 0, 0}},
            {0.35f, {-135, 0, -15}},
            {0.55f, {-150, 0, -15}},
            {0.75f, {-135, 0, -15}},
            {0.95f, {-150, 0, -15}},
            {1.15f, {-135, 0, -15}},
            {1.35f, {-150, 0, -15}},
            {1.8f, {-60, 0, -10}},
            {2.4f, {0, 0, 0}}}},
          {kForearmRight,
           {{0, {0, 0, 0}}, {0.35f, {-45, 0, 0}}, {1.8f, {-45, 0, 0}}, {2.4f, {0, 0, 0}}}},
          {kForearmLeft,
           {{0, {0, 0, 0}}, {0.35f, {-45, 0, 0}}, {1.8f, {-45, 0, 0}}, {2.4f, {0, 0, 0}}}},
          {kHead, {{0, {0, 0, 0}}, {0.35f, {-15, 0, 0}}, {1.8f, {-15, 0, 0}}, {2.4f, {0, 0, 0}}}},
          {kBody, {{0, {0, 0, 0}}, {0.35f, {-6, 0, 0}}, {1.8f, {-6, 0, 0}}, {2.4f, {0, 0, 0}}}},
      });
}

// Arms thrown out ("what was that?"), then the right arm jabbed at the car.
Clip Angry2() {
  return Clip("angry2", 2.2f, kOnce,
              {
                  {kArmRight,
                   {{0, {0, 0, 0}},
                    {0.35f, {-30, 0, 45}},
                    {0.7f, {-30, 0, 45}},
                    {1.0f, {-85, 0, 5}},
                    {1.2f, {-95, 0, 5}},
                    {1.4f, {-80, 0, 5}},
                    {1.6f, {-95, 0, 5}},
                    {2.2f, {0, 0, 0}}}},
                  {kArmLeft,
                   {{0, {0, 0, 0}},
                    {0.35f, {-30, 0, -45}},
                    {0.7f, {-30, 0, -45}},
                    {1.1f, {0, 0, -10}},
                    {2.2f, {0, 0, 0}}}},
                  {kForearmRight,
                   {{0, {0, 0, 0}},
                    {0.35f, {-60, 0, 0}},
                    {0.7f, {-60, 0, 0}},
                    {1.0f, {-5, 0, 0}},
                    {1.6f, {-5, 0, 0}},
                    {2.2f, {0, 0, 0}}}},
                  {kForearmLeft,
                   {{0, {0, 0, 0}},
                    {0.35f, {-60, 0, 0}},
                    {0.7f, {-60, 0, 0}},
                    {1.1f, {-10, 0, 0}},
                    {2.2f, {0, 0, 0}}}},
                  {kBody,
                   {{0, {0, 0, 0}},
                    {0.35f, {-5, 0, 0}},
                    {0.7f, {-5, 0, 0}},
                    {1.1f, {8, -10, 0}},
                    {1.6f, {8, -10, 0}},
                    {2.2f, {0, 0, 0}}}},
                  {kHead,
                   {{0, {0, 0, 0}},
                    {0.35f, {-5, 0, 10}},
                    {0.7f, {-5, 0, 10}},
                    {1.1f, {-5, 8, 0}},
                    {1.6f, {-5, 8, 0}},
                    {2.2f, {0, 0, 0}}}},
              });
}

// ---- Small actions -----------------------------------------------------------------------

// The bottle (in the hand from 0.1 s) to the mouth, the head tipped back, and down again by
// 4.6 s, when the bottle goes. The grip turns the bottle's neck to the lips.
Clip Drink() {
  const Vec3 grip{43.52f, -67.5f, -34.2f};
  return Clip(
      "drink", 4.6f, kOnce,
      {
          {kGrip, {{0, grip}, {4.6f, grip}}},
          {kArmRight,
           {{0, {0, 0, 0}},
            {0.5f, {-25, 0, 10}},
            {1.1f, {-85, -30, 30}},
            {2.2f, {-90, -30, 30}},
            {3.3f, {-85, -30, 30}},
            {3.9f, {-25, 0, 10}},
            {4.6f, {0, 0, 0}}}},
          {kForearmRight,
           {{0, {0, 0, 0}},
            {0.5f, {-90, 0, 0}},
            {1.1f, {-85, -45, 0}},
            {3.3f, {-85, -45, 0}},
            {3.9f, {-90, 0, 0}},
            {4.6f, {0, 0, 0}}}},
          {kHead,
           {{0, {0, 0, 0}},
            {0.8f, {0, 0, 0}},
            {1.2f, {-25, 0, 0}},
            {2.2f, {-30, 0, 0}},
            {3.3f, {-25, 0, 0}},
            {3.7f, {0, 0, 0}}}},
          {kBody, {{0, {0, 0, 0}}, {1.2f, {-4, 0, 0}}, {3.3f, {-4, 0, 0}}, {3.9f, {0, 0, 0}}}},
      });
}

// The phone raised to the chest and looked down at; from 0.6 s on the thumb scrolls and the
// head shifts a little, looping for as long as the phone is out.
Clip PhoneLook() {
  const Vec3 arm{-40, 0, -10}, fore{-70, -30, 0};
  return Clip("phone_look", 3.6f, 0.6f,
              {
                  {kArmRight, {{0, {0, 0, 0}}, {0.6f, arm}, {3.6f, arm}}},
                  {kForearmRight,
                   {{0, {0, 0, 0}},
                    {0.6f, fore},
                    {1.5f, {-74, -30, 0}},
                    {2.4f, fore},
                    {3.0f, {-72, -26, 0}},
                    {3.6f, fore}}},
                  {kHead,
                   {{0, {0, 0, 0}},
                    {0.6f, {25, 0, 0}},
                    {1.8f, {27, 4, 0}},
                    {2.8f, {24, -3, 0}},
                    {3.6f, {25, 0, 0}}}},
                  {kArmLeft, {{0, {0, 0, 0}}, {0.6f, {-5, 0, -4}}, {3.6f, {-5, 0, -4}}}},
                  {kForearmLeft, {{0, {0, 0, 0}}, {0.6f, {-20, 0, 0}}, {3.6f, {-20, 0, 0}}}},
              });
}

// Squat and bend to the ground, the right hand reaching down, and up again; short enough for
// the shortest pick-up pause (1.7 s).
Clip PickUp() {
  return Clip(
      "pick_up", 1.7f, kOnce,
      {
          {kBody, {{0, {0, 0, 0}}, {0.6f, {60, 0, 0}}, {0.9f, {60, 0, 0}}, {1.6f, {0, 0, 0}}}},
          {kHead, {{0, {0, 0, 0}}, {0.6f, {-20, 0, 0}}, {0.9f, {-20, 0, 0}}, {1.6f, {0, 0, 0}}}},
          {kArmRight,
           {{0, {0, 0, 0}},
            {0.6f, {-55, 0, 10}},
            {0.9f, {-50, 0, 10}},
            {1.3f, {-30, 0, 5}},
            {1.7f, {0, 0, 0}}}},
          {kForearmRight,
           {{0, {0, 0, 0}},
            {0.6f, {-10, 0, 0}},
            {0.9f, {-10, 0, 0}},
            {1.3f, {-60, 0, 0}},
            {1.7f, {0, 0, 0}}}},
          {kArmLeft,
           {{0, {0, 0, 0}}, {0.6f, {-35, 0, -10}}, {0.9f, {-35, 0, -10}}, {1.6f, {0, 0, 0}}}},
          {kLegLeft, {{0, {0, 0, 0}}, {0.6f, {-35, 0, 0}}, {0.9f, {-35, 0, 0}}, {1.6f, {0, 0, 0}}}},
          {kLegRight,
           {{0, {0, 0, 0}}, {0.6f, {-35, 0, 0}}, {0.9f, {-35, 0, 0}}, {1.6f, {0, 0, 0}}}},
          {kShinLeft, {{0, {0, 0, 0}}, {0.6f, {60, 0, 0}}, {0.9f, {60, 0, 0}}, {1.6f, {0, 0, 0}}}},
          {kShinRight, {{0, {0, 0, 0}}, {0.6f, {60, 0, 0}}, {0.9f, {60, 0, 0}}, {1.6f, {0, 0, 0}}}},
      },
      {{0, {0, 0, 0}}, {0.6f, {0, -0.2f, 0}}, {0.9f, {0, -0.2f, 0}}, {1.6f, {0, 0, 0}}});
}

// Knocked over backwards: on the ground by 0.45 s, lying till 1.5 s, sitting up, and back on
// the feet by the end of the three seconds the pedestrian stands.
Clip Fall() {
  return Clip("fall", 3.0f, kOnce,
              {
                  {kHips,
                   {{0, {0, 0, 0}},
                    {0.15f, {-25, 0, 0}},
                    {0.45f, {-82, 0, 4}},
                    {1.5f, {-82, 0, 4}},
                    {2.0f, {-20, 0, 0}},
                    {2.5f, {10, 0, 0}},
                    {3.0f, {0, 0, 0}}}},
                  {kBody,
                   {{0, {0, 0, 0}},
                    {0.45f, {-6, 0, 0}},
                    {1.5f, {-6, 0, 0}},
                    {2.0f, {30, 0, 0}},
                    {2.5f, {25, 0, 0}},
                    {3.0f, {0, 0, 0}}}},
                  {kHead,
                   {{0, {0, 0, 0}},
                    {0.15f, {30, 0, 0}},
                    {0.45f, {15, 0, 0}},
                    {1.0f, {10, 20, 0}},
                    {1.5f, {15, 0, 0}},
                    {2.5f, {0, 0, 0}}}},
                  {kArmRight,
                   {{0, {0, 0, 0}},
                    {0.15f, {-70, 0, 40}},
                    {0.45f, {-20, 0, 70}},
                    {1.5f, {-20, 0, 70}},
                    {2.0f, {10, 0, 20}},
                    {3.0f, {0, 0, 0}}}},
                  {kArmLeft,
                   {{0, {0, 0, 0}},
                    {0.15f, {-70, 0, -40}},
                    {0.45f, {-20, 0, -70}},
                    {1.5f, {-20, 0, -70}},
                    {2.0f, {10, 0, -20}},
                    {3.0f, {0, 0, 0}}}},
                  {kForearmRight,
                   {{0, {0, 0, 0}}, {0.45f, {-30, 0, 0}}, {1.5f, {-30, 0, 0}}, {3.0f, {0, 0, 0}}}},
                  {kForearmLeft,
                   {{0, {0, 0, 0}}, {0.45f, {-30, 0, 0}}, {1.5f, {-30, 0, 0}}, {3.0f, {0, 0, 0}}}},
                  {kLegLeft,
                   {{0, {0, 0, 0}},
                    {0.15f, {-30, 0, 0}},
                    {0.45f, {-10, 0, -5}},
                    {1.5f, {-10, 0, -5}},
                    {2.0f, {-80, 0, 0}},
                    {2.5f, {-40, 0, 0}},
                    {3.0f, {0, 0, 0}}}},
                  {kLegRight,
                   {{0, {0, 0, 0}},
                    {0.15f, {-10, 0, 0}},
                    {0.45f, {-40, 0, 5}},
                    {1.5f, {-40, 0, 5}},
                    {2.0f, {-80, 0, 0}},
                    {2.5f, {-40, 0, 0}},
                    {3.0f, {0, 0, 0}}}},
                  {kShinLeft,
                   {{0, {0, 0, 0}},
                    {0.45f, {5, 0, 0}},
                    {1.5f, {5, 0, 0}},
                    {2.0f, {110, 0, 0}},
                    {2.5f, {50, 0, 0}},
                    {3.0f, {0, 0, 0}}}},
                  {kShinRight,
                   {{0, {0, 0, 0}},
                    {0.45f, {45, 0, 0}},
                    {1.5f, {45, 0, 0}},
                    {2.0f, {110, 0, 0}},
                    {2.5f, {50, 0, 0}},
                    {3.0f, {0, 0, 0}}}},
              },
              {{0, {0, 0, 0}},
               {0.45f, {0, -0.72f, -0.3f}},
               {1.5f, {0, -0.72f, -0.3f}},
               {2.0f, {0, -0.5f, -0.15f}},
               {2.5f, {0, -0.25f, 0}},
               {3.0f, {0, 0, 0}}});
}

// ---- Talking -----------------------------------------------------------------------------

// A talk loops from its start; its first and last keys match. Each of the eight is one way
// of talking: hands that explain, a nod, a shrug, arms folded, a hand on the hip...
Clip Talk1() {  // the right hand explains, palm up
  return Clip("talk1", 3.0f, 0,
              {
                  {kArmRight,
                   {{0, {-20, 0, 10}},
                    {0.8f, {-35, 0, 20}},
                    {1.6f, {-15, 0, 8}},
                    {2.3f, {-30, 0, 15}},
                    {3.0f, {-20, 0, 10}}}},
                  {kForearmRight,
                   {{0, {-60, 0, 0}},
                    {0.8f, {-80, 0, 20}},
                    {1.6f, {-55, 0, 0}},
                    {2.3f, {-75, 0, 15}},
                    {3.0f, {-60, 0, 0}}}},
                  {kHead,
                   {{0, {0, 0, 0}},
                    {0.8f, {5, 5, 0}},
                    {1.6f, {-3, 0, 0}},
                    {2.3f, {4, -4, 0}},
                    {3.0f, {0, 0, 0}}}},
              });
}

Clip Talk2() {  // both hands shaping something between them
  return Clip("talk2", 3.2f, 0,
              {
                  {kArmRight, {{0, {-25, 0, 5}}, {1.6f, {-30, 0, 18}}, {3.2f, {-25, 0, 5}}}},
                  {kArmLeft, {{0, {-25, 0, -5}}, {1.6f, {-30, 0, -18}}, {3.2f, {-25, 0, -5}}}},
                  {kForearmRight,
                   {{0, {-70, 0, -10}},
                    {0.8f, {-80, 0, 10}},
                    {1.6f, {-65, 0, -15}},
                    {2.4f, {-80, 0, 5}},
                    {3.2f, {-70, 0, -10}}}},
                  {kForearmLeft,
                   {{0, {-70, 0, 10}},
                    {0.8f, {-80, 0, -10}},
                    {1.6f, {-65, 0, 15}},
                    {2.4f, {-80, 0, -5}},
                    {3.2f, {-70, 0, 10}}}},
                  {kHead, {{0, {0, 0, 0}}, {1.6f, {6, 0, 0}}, {3.2f, {0, 0, 0}}}},
              });
}

Clip Talk3() {  // listening, nodding, arms folded
  return Clip("talk3", 2.4f, 0,
              {
                  {kArmRight, {{0, {-20, 0, 12}}, {2.4f, {-20, 0, 12}}}},
                  {kArmLeft, {{0, {-20, 0, -12}}, {2.4f, {-20, 0, -12}}}},
                  {kForearmRight, {{0, {-100, 35, 0}}, {2.4f, {-100, 35, 0}}}},
                  {kForearmLeft, {{0, {-95, -35, 0}}, {2.4f, {-95, -35, 0}}}},
                  {kHead,
                   {{0, {0, 0, 0}},
                    {0.4f, {12, 0, 0}},
                    {0.8f, {0, 0, 0}},
                    {1.2f, {12, 0, 0}},
                    {1.6f, {0, 0, 0}},
                    {2.4f, {0, 0, 0}}}},
              });
}

Clip Talk4() {  // a shrug, then the hands open
  return Clip("talk4", 3.0f, 0,
              {
                  {kArmRight,
                   {{0, {-5, 0, 8}},
                    {0.6f, {-20, 0, 30}},
                    {1.4f, {-20, 0, 30}},
                    {2.2f, {-5, 0, 8}},
                    {3.0f, {-5, 0, 8}}}},
                  {kArmLeft,
                   {{0, {-5, 0, -8}},
                    {0.6f, {-20, 0, -30}},
                    {1.4f, {-20, 0, -30}},
                    {2.2f, {-5, 0, -8}},
                    {3.0f, {-5, 0, -8}}}},
                  {kForearmRight,
                   {{0, {-20, 0, 0}},
                    {0.6f, {-70, 0, 0}},
                    {1.4f, {-70, 0, 0}},
                    {2.2f, {-20, 0, 0}},
                    {3.0f, {-20, 0, 0}}}},
                  {kForearmLeft,
                   {{0, {-20, 0, 0}},
                    {0.6f, {-70, 0, 0}},
                    {1.4f, {-70, 0, 0}},
                    {2.2f, {-20, 0, 0}},
                    {3.0f, {-20, 0, 0}}}},
                  {kHead,
                   {{0, {0, 0, 0}},
                    {0.6f, {-5, 0, 10}},
                    {1.4f, {-5, 0, 10}},
                    {2.2f, {0, 0, 0}},
                    {3.0f, {0, 0, 0}}}},
                  {kBody,
                   {{0, {0, 0, 0}},
                    {0.6f, {-3, 0, 0}},
                    {1.4f, {-3, 0, 0}},
                    {2.2f, {0, 0, 0}},
                    {3.0f, {0, 0, 0}}}},
              });
}

Clip Talk5() {  // the left hand counting points off
  return Clip("talk5", 2.8f, 0,
              {
                  {kArmLeft,
                   {{0, {-30, 0, -8}},
                    {0.7f, {-40, 0, -5}},
                    {1.4f, {-30, 0, -8}},
                    {2.1f, {-40, 0, -5}},
                    {2.8f, {-30, 0, -8}}}},
                  {kForearmLeft,
                   {{0, {-80, 0, 0}},
                    {0.35f, {-95, 0, 0}},
                    {0.7f, {-80, 0, 0}},
                    {1.05f, {-95, 0, 0}},
                    {1.4f, {-80, 0, 0}},
                    {2.1f, {-90, 0, 0}},
                    {2.8f, {-80, 0, 0}}}},
                  {kArmRight, {{0, {-10, 0, 5}}, {2.8f, {-10, 0, 5}}}},
                  {kForearmRight, {{0, {-15, 0, 0}}, {2.8f, {-15, 0, 0}}}},
                  {kHead, {{0, {0, -5, 0}}, {1.4f, {4, 5, 0}}, {2.8f, {0, -5, 0}}}},
              });
}

Clip Talk6() {  // a hand on the hip, the other one waving the point home
  return Clip("talk6", 3.4f, 0,
              {
                  {kArmLeft, {{0, {10, 0, -40}}, {3.4f, {10, 0, -40}}}},
                  {kForearmLeft, {{0, {-100, -40, 0}}, {3.4f, {-100, -40, 0}}}},
                  {kArmRight,
                   {{0, {-25, 0, 15}},
                    {0.85f, {-45, 0, 15}},
                    {1.7f, {-25, 0, 15}},
                    {2.55f, {-45, 0, 15}},
                    {3.4f, {-25, 0, 15}}}},
                  {kForearmRight,
                   {{0, {-50, 0, 0}},
                    {0.85f, {-85, 0, 0}},
                    {1.7f, {-50, 0, 0}},
                    {2.55f, {-85, 0, 0}},
                    {3.4f, {-50, 0, 0}}}},
                  {kBody, {{0, {0, 0, -3}}, {3.4f, {0, 0, -3}}}},
                  {kHead, {{0, {0, 0, 4}}, {1.7f, {5, 0, -4}}, {3.4f, {0, 0, 4}}}},
              });
}

Clip Talk7() {  // a laugh: head back, shoulders bobbing
  return Clip("talk7", 2.0f, 0,
              {
                  {kHead,
                   {{0, {-5, 0, 0}},
                    {0.5f, {-18, 0, 0}},
                    {1.0f, {-8, 0, 0}},
                    {1.5f, {-16, 0, 0}},
                    {2.0f, {-5, 0, 0}}}},
                  {kBody,
                   {{0, {0, 0, 0}},
                    {0.25f, {-4, 0, 0}},
                    {0.5f, {0, 0, 0}},
                    {0.75f, {-4, 0, 0}},
                    {1.0f, {0, 0, 0}},
                    {1.5f, {-3, 0, 0}},
                    {2.0f, {0, 0, 0}}}},
                  {kArmRight, {{0, {-15, 0, 5}}, {1.0f, {-20, 0, 8}}, {2.0f, {-15, 0, 5}}}},
                  {kForearmRight, {{0, {-90, 30, 0}}, {1.0f, {-95, 30, 0}}, {2.0f, {-90, 30, 0}}}},
                  {kArmLeft, {{0, {0, 0, -5}}, {2.0f, {0, 0, -5}}}},
              });
}

Clip Talk8() {  // both arms sweeping wide: "it was this big"
  return Clip(
      "talk8", 3.6f, 0,
      {
          {kArmRight,
           {{0, {-20, 0, 10}}, {0.9f, {-40, 0, 60}}, {1.8f, {-20, 0, 10}}, {3.6f, {-20, 0, 10}}}},
          {kArmLeft,
           {{0, {-20, 0, -10}},
            {0.9f, {-40, 0, -60}},
            {1.8f, {-20, 0, -10}},
            {3.6f, {-20, 0, -10}}}},
          {kForearmRight,
           {{0, {-60, 0, 0}},
            {0.9f, {-30, 0, 0}},
            {1.8f, {-60, 0, 0}},
            {2.7f, {-75, 0, 10}},
            {3.6f, {-60, 0, 0}}}},
          {kForearmLeft,
           {{0, {-60, 0, 0}},
            {0.9f, {-30, 0, 0}},
            {1.8f, {-60, 0, 0}},
            {2.7f, {-75, 0, -10}},
            {3.6f, {-60, 0, 0}}}},
          {kHead, {{0, {0, 0, 0}}, {0.9f, {-6, 0, 0}}, {2.7f, {5, 6, 0}}, {3.6f, {0, 0, 0}}}},
      });
}

// The end of a talk: a short wave goodbye as the arms come down, while the feet may already
// walk off.
Clip TalkStop() {
  return Clip(
      "talk_stop", 1.2f, kOnce,
      {
          {kArmRight,
           {{0, {-20, 0, 10}}, {0.3f, {-20, 0, 50}}, {0.8f, {-20, 0, 50}}, {1.2f, {0, 0, 0}}}},
          {kForearmRight,
           {{0, {-60, 0, 0}},
            {0.3f, {-20, 0, 60}},
            {0.45f, {-20, 0, 35}},
            {0.6f, {-20, 0, 70}},
            {0.8f, {-20, 0, 50}},
            {1.2f, {0, 0, 0}}}},
          {kArmLeft, {{0, {-20, 0, -10}}, {0.6f, {0, 0, -3}}, {1.2f, {0, 0, 0}}}},
          {kForearmLeft, {{0, {-60, 0, 0}}, {0.6f, {-10, 0, 0}}, {1.2f, {0, 0, 0}}}},
          {kHead, {{0, {0, 0, 0}}, {0.4f, {5, 0, 0}}, {1.2f, {0, 0, 0}}}},
      });
}

// ---- A clerk at a stand -------------------------------------------------------------------

// The right arm held out and up, waving the passer-by over, a nod to go with it. Loops.
Clip Beckon() {
  return Clip("beckon", 1.4f, 0,
              {
                  {kArmRight,
                   {{0, {-20, 0, 70}},
                    {0.35f, {-25, 0, 100}},
                    {0.7f, {-20, 0, 70}},
                    {1.05f, {-25, 0, 100}},
                    {1.4f, {-20, 0, 70}}}},
                  {kArmLeft, {{0, {0, 0, -4}}, {0.7f, {2, 0, -6}}, {1.4f, {0, 0, -4}}}},
                  {kHead, {{0, {0, 0, -4}}, {0.7f, {6, 0, -4}}, {1.4f, {0, 0, -4}}}},
                  {kBody, {{0, {0, 0, 2}}, {0.7f, {1, 0, 3}}, {1.4f, {0, 0, 2}}}},
              });
}

// Shoulders and head down, arms hanging a little forward, a slow breath; held from 0.5 s.
Clip Sigh() {
  const Vec3 arm_l{-8, 0, -2}, arm_r{-8, 0, 2};
  return Clip(
      "sigh", 3.5f, 0.5f,
      {
          {kArmLeft, {{0, {0, 0, -4}}, {0.5f, arm_l}, {2, {-5, 0, -2}}, {3.5f, arm_l}}},
          {kArmRight, {{0, {-20, 0, 70}}, {0.5f, arm_r}, {2, {-5, 0, 2}}, {3.5f, arm_r}}},
          {kHead, {{0, {0, 0, 0}}, {0.5f, {18, 0, 0}}, {2, {14, 5, 0}}, {3.5f, {18, 0, 0}}}},
          {kBody, {{0, {0, 0, 0}}, {0.5f, {6, 0, 0}}, {2, {4, 0, 0}}, {3.5f, {6, 0, 0}}}},
      });
}

// Both arms thrown up and waved over the head, the head back with joy; held from 0.4 s.
Clip Cheer() {
  return Clip("cheer", 1.65f, 0.4f,
              {
                  {kArmLeft,
                   {{0, {0, 0, 0}},
                    {0.4f, {-10, 0, -150}},
                    {0.8f, {-10, 0, -130}},
                    {1.25f, {-10, 0, -160}},
                    {1.65f, {-10, 0, -150}}}},
                  {kArmRight,
                   {{0, {0, 0, 0}},
                    {0.4f, {-10, 0, 150}},
                    {0.8f, {-10, 0, 160}},
                    {1.25f, {-10, 0, 130}},
                    {1.65f, {-10, 0, 150}}}},
                  {kHead, {{0, {0, 0, 0}}, {0.4f, {-12, 0, 0}}, {1.65f, {-12, 0, 0}}}},
                  {kBody,
                   {{0, {0, 0, 0}},
                    {0.4f, {-3, 0, 3}},
                    {0.8f, {-3, 0, -3}},
                    {1.25f, {-3, 0, 3}},
                    {1.65f, {-3, 0, 3}}}},
              });
}

// Explaining: the right hand turned up and out to the listener in a slow beat, the left now
// and then joining in, the head nodding along and the weight shifting. Loops.
Clip Explain() {
  return Clip(
      "explain", 2.8f, 0,
      {
          {kArmRight,
           {{0, {-30, 0, 12}},
            {0.7f, {-50, 0, 22}},
            {1.4f, {-32, 0, 10}},
            {2.1f, {-55, -10, 25}},
            {2.8f, {-30, 0, 12}}}},
          {kArmLeft,
           {{0, {-5, 0, -5}}, {1.4f, {-30, 10, -18}}, {2.1f, {-12, 0, -8}}, {2.8f, {-5, 0, -5}}}},
          {kHead,
           {{0, {0, 0, 0}},
            {0.7f, {8, 4, 0}},
            {1.4f, {0, -3, 0}},
            {2.1f, {8, 5, 0}},
            {2.8f, {0, 0, 0}}}},
          {kBody, {{0, {0, 4, 1}}, {1.4f, {2, -4, -1}}, {2.8f, {0, 4, 1}}}},
      });
}

// ---- The menu's dancers -------------------------------------------------------------------

// A limb swung about `axis` around a centre turned `offset` degrees from rest, `frequency`
// cycles a second, shifted by `phase` (0..1 of a cycle).
struct Swing {
  int bone;
  Vec3 axis;
  float amplitude, frequency, phase, offset;
};

constexpr float kTwoPi = 6.2831853f;
constexpr float kDanceEase = 0.5f;  // seconds a dance takes to reach its full swing, and to end

// The swings of one bone, keyed at their extremes (where the clip's easing slows the limb as a
// swing does), at the clip's ends, and between keys too far apart for a turn to take the
// right way round. A dance (once) eases in from rest and back to it; a loop runs at full
// swing and ends where it starts.
Clip::Track SwingTrack(const std::vector<Swing>& swings, float length, bool once) {
  const auto at = [&](float t) {
    float weight = 1;
    if (once) {
      const float u = std::clamp(std::min(t, length - t) / kDanceEase, 0.0f, 1.0f);
      weight = u * u * (3 - 2 * u);
    }
    Vec3 d{0, 0, 0};
    for (const Swing& s : swings) {
      d += s.axis * (s.offset + s.amplitude * std::sin(kTwoPi * (s.frequency * t + s.phase)));
    }
    return d * weight;
  };
  std::vector<float> times{0, length};
  for (const Swing& s : swings) {
    if (s.frequency <= 0) continue;
    for (int k = -1;; ++k) {
      const float t = (0.25f + 0.5f * static_cast<float>(k) - s.phase) / s.frequency;
      if (t >= length) break;
      if (t > 0) times.push_back(t);
    }
  }
  std::sort(times.begin(), times.end());
  Clip::Track track{swings.front().bone, {}};
  for (float t : times) {
    if (!track.keys.empty()) {
      const Clip::Key& last = track.keys.back();
      if (t - last.time < 1e-3f) continue;
      const Vec3 gap = glm::abs(at(t) - last.degrees);
      if (std::max({gap.x, gap.y, gap.z}) > 150) {
        const float mid = (last.time + t) * 0.5f;
        track.keys.push_back({mid, at(mid)});
      }
    }
    track.keys.push_back({t, at(t)});
  }
  return track;
}

Clip SwingClip(std::string name, float length, bool once, const std::vector<Swing>& swings) {
  std::vector<Clip::Track> tracks;
  for (int bone = 0; bone < kBoneCount; ++bone) {
    std::vector<Swing> mine;
    for (const Swing& s : swings) {
      if (s.bone == bone) mine.push_back(s);
    }
    if (!mine.empty()) tracks.push_back(SwingTrack(mine, length, once));
  }
  return Clip(std::move(name), length, once ? kOnce : 0, tracks);
}

Dances MakeDances(bool lively) {
  const Vec3 side{0, 0, 1}, front{1, 0, 0}, turn{0, 1, 0};
  const float f = lively ? 1.15f : 1.0f;
  const float d = kDanceLength;
  Dances out{
      // A breath sways the body; the head glances about. Two breaths to a glance.
      SwingClip("stand", 1 / 0.15f, false,
                {{kBody, side, 1.5f, 0.3f, 0, 0}, {kHead, turn, 6, 0.15f, 0.2f, 0}}),
      {
          // Both arms up and waving, the hips swaying, the body turning a little.
          SwingClip("dance_1", d, true,
                    {{kArmLeft, side, 25, 2 * f, 0, -150},
                     {kArmRight, side, 25, 2 * f, 0.5f, 150},
                     {kBody, side, 10, f, 0, 0},
                     {kHips, turn, 18, f, 0.25f, 0},
                     {kLegLeft, side, 8, f, 0, -6},
                     {kLegRight, side, 8, f, 0, 6}}),
          // Pointing up and down to the beat, stepping, nodding.
          SwingClip("dance_2", d, true,
                    {{kArmRight, side, 55, f, 0, 110},
                     {kArmLeft, front, 20, 2 * f, 0, -35},
                     {kBody, turn, 20, f, 0, 0},
                     {kLegLeft, front, 22, 2 * f, 0, 0},
                     {kLegRight, front, 22, 2 * f, 0.5f, 0},
                     {kHead, front, 10, 2 * f, 0, 0}}),
          // A turn one way and back, arms out, kicking.
          SwingClip("dance_3", d, true,
                    {{kHips, turn, 160, 0.5f, 0, 0},
                     {kArmLeft, front, 30, 2 * f, 0, 0},
                     {kArmLeft, side, 10, 2 * f, 0, -85},
                     {kArmRight, side, 10, 2 * f, 0.5f, 85},
                     {kArmRight, front, 30, 2 * f, 0.5f, 0},
                     {kLegLeft, front, 30, 2 * f, 0, -10},
                     {kLegRight, front, 30, 2 * f, 0.5f, -10}}),
      },
  };
  return out;
}

}  // namespace

const Dances& TheDances(bool lively) {
  static const Dances kSteady = MakeDances(false);
  static const Dances kLively = MakeDances(true);
  return lively ? kLively : kSteady;
}

const Clips& TheClips() {
  static const Clips kClips{
      Idle(),      Walk(),
      Run(),       Hello(),
      TalkNo(),    Angry1(),
      Angry2(),    Drink(),
      PhoneLook(), PickUp(),
      Fall(),      {Talk1(), Talk2(), Talk3(), Talk4(), Talk5(), Talk6(), Talk7(), Talk8()},
      TalkStop(),  Beckon(),
      Sigh(),      Cheer(),
      Explain(),
  };
  return kClips;
}

}  // namespace zv::figure
