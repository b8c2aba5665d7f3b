#!/usr/bin/env python3
"""Compresses a file as `gzip -9n` does: the best compression, and no name or time in the header,
so that the same input always gives the same bytes.

Usage: gzip-n.py <input> <output>
"""

import gzip
import sys

with open(sys.argv[1], "rb") as source:
    data = source.read()
with open(sys.argv[2], "wb") as target:
    target.write(gzip.compress(data, 9, mtime=0))
