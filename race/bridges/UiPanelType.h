#pragma once

/// The screens' panels, by their position in the screen manager's panel list; `Empty` shows none.
enum class UiPanelType { MainMenu = 0, Finish = 1, Search = 2, GamePlay = 3, WorldRecord = 4, Empty = 5 };
