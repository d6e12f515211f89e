#pragma once

namespace penmark {

// The writer's choice of look: follow the system's colour scheme, or always
// light or dark. The look kit draws it and the preferences store it, so it
// sits below both.
enum class ThemeMode { system, light, dark };

} // namespace penmark
