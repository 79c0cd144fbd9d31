#pragma once

namespace velmoor {

/// Named category bits: CatN is bit N - 1; All is the 31 low bits.
struct CollisionCategories {
    /// No category: as a geometry's categories, others meet it only through its own collides-with mask; as a mask, it wants nothing.
    static constexpr int None = 0;
    /// Every category (the 31 low bits).
    static constexpr int All = 2147483647;
    /// The category bit 0; CatN is the bit N − 1, 1 << (N − 1).
    static constexpr int Cat1 = 1 << 0, Cat2 = 1 << 1, Cat3 = 1 << 2, Cat4 = 1 << 3, Cat5 = 1 << 4, Cat6 = 1 << 5,
                         Cat7 = 1 << 6, Cat8 = 1 << 7, Cat9 = 1 << 8, Cat10 = 1 << 9, Cat11 = 1 << 10,
                         Cat12 = 1 << 11, Cat13 = 1 << 12, Cat14 = 1 << 13, Cat15 = 1 << 14, Cat16 = 1 << 15,
                         Cat17 = 1 << 16, Cat18 = 1 << 17, Cat19 = 1 << 18, Cat20 = 1 << 19, Cat21 = 1 << 20,
                         Cat22 = 1 << 21, Cat23 = 1 << 22, Cat24 = 1 << 23, Cat25 = 1 << 24, Cat26 = 1 << 25,
                         Cat27 = 1 << 26, Cat28 = 1 << 27, Cat29 = 1 << 28, Cat30 = 1 << 29, Cat31 = 1 << 30;

    /// \var Cat2
    /// The category bit 1.

    /// \var Cat3
    /// The category bit 2.

    /// \var Cat4
    /// The category bit 3.

    /// \var Cat5
    /// The category bit 4.

    /// \var Cat6
    /// The category bit 5.

    /// \var Cat7
    /// The category bit 6.

    /// \var Cat8
    /// The category bit 7.

    /// \var Cat9
    /// The category bit 8.

    /// \var Cat10
    /// The category bit 9.

    /// \var Cat11
    /// The category bit 10.

    /// \var Cat12
    /// The category bit 11.

    /// \var Cat13
    /// The category bit 12.

    /// \var Cat14
    /// The category bit 13.

    /// \var Cat15
    /// The category bit 14.

    /// \var Cat16
    /// The category bit 15.

    /// \var Cat17
    /// The category bit 16.

    /// \var Cat18
    /// The category bit 17.

    /// \var Cat19
    /// The category bit 18.

    /// \var Cat20
    /// The category bit 19.

    /// \var Cat21
    /// The category bit 20.

    /// \var Cat22
    /// The category bit 21.

    /// \var Cat23
    /// The category bit 22.

    /// \var Cat24
    /// The category bit 23.

    /// \var Cat25
    /// The category bit 24.

    /// \var Cat26
    /// The category bit 25.

    /// \var Cat27
    /// The category bit 26.

    /// \var Cat28
    /// The category bit 27.

    /// \var Cat29
    /// The category bit 28.

    /// \var Cat30
    /// The category bit 29.

    /// \var Cat31
    /// The category bit 30.
};

}  // namespace velmoor
