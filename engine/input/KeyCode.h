#pragma once

namespace engine
{
    /// Keys and mouse buttons the input system reports. Escape doubles as the phone's back key.
    enum class KeyCode
    {
        None,
        Space,
        Escape,
        Return,
        A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
        Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
        UpArrow,
        DownArrow,
        LeftArrow,
        RightArrow,
        Mouse0,
        Mouse1,
        Mouse2,
        Count, ///< Number of codes; not a key.
    };
}
