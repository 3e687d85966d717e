# A small module graph for the include check's own test: hero uses zone and base, zone uses base.
set(MODULES "base;zone;hero")
set(USES_base "")
set(USES_zone "base")
set(USES_hero "zone;base")
