#!/usr/bin/env python3
"""Writes the level, the models and the textures in Assets/Samples anew. It needs only Python's standard library."""

import sys
from pathlib import Path

sys.dont_write_bytecode = True

from sample_content import barrel, island, robot, textures

folder = Path(__file__).resolve().parent.parent / "Assets" / "Samples"
(folder / "Island.fbx").write_text(island.build().text())
(folder / "Robot.fbx").write_text(robot.build().text())
(folder / "Barrel.3ds").write_bytes(barrel.build())
(folder / "Crate.png").write_bytes(textures.png(128, textures.crate))
(folder / "Tiles.png").write_bytes(textures.png(512, textures.tiles))
