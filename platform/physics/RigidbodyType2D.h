#pragma once

namespace mt {

/// How a body moves: pushed by forces and contacts, by its velocity only, or not at all.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

}  // namespace mt
