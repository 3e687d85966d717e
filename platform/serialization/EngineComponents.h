#pragma once
// One place that registers every engine component class (physics, render, ui, audio, ...)
// so scene files can name them. The front ends call it before loading, next to
// game::RegisterGameComponents().
//
// A module adds its classes by writing a function `void RegisterXxxComponents()` (in namespace
// engine, declared in its own header, calling engine::RegisterReflected<T>() per class) and
// adding one call to the list in EngineComponents.cpp.

namespace engine {

/// Safe to call more than once.
void RegisterEngineComponents();

}  // namespace engine
