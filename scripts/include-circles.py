#!/usr/bin/env python3
"""Lists the circles of includes inside each folder of the plug-in.

A unit is a file stem (plgAkce.h and plgAkce.cpp are one unit; in a folder with sub-folders its path there,
prijem/NovaSarze); a circle is a set of units of one folder that include one another round, which the
build's arrows between folders cannot see.

    python3 scripts/include-circles.py      # one line per circle: the folder and its units; exit 1 if any
"""
import os
import re
import sys
from collections import defaultdict

FOLDERS = ['core', 'catalog', 'installer', 'framework', 'wms', 'preklady', 'ui', 'module']


def circles(folder):
    # A folder with sub-folders (wms/, one per part) is one folder: its units are named by their path in it
    # ("prijem/NovaSarze"), and a circle across its sub-folders counts as well.
    files = []
    for root, _, names in os.walk(folder):
        files += [os.path.relpath(os.path.join(root, f), folder) for f in names
                  if f.endswith(('.cpp', '.h', '.inc'))]
    units = {os.path.splitext(f)[0] for f in files}
    edges = defaultdict(set)
    for f in files:
        unit = os.path.splitext(f)[0]
        with open(os.path.join(folder, f), encoding='utf-8') as text:
            for m in re.finditer(r'#include "([^"]+)"', text.read()):
                included = os.path.splitext(m.group(1))[0]
                # Beside the including file first, then from the folder's root (its include directory).
                for other in (os.path.normpath(os.path.join(os.path.dirname(unit), included)), included):
                    if other in units:
                        if other != unit:
                            edges[unit].add(other)
                        break
    # Strongly connected components (Tarjan), each of more than one unit.
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(units):
        if v not in index:
            visit(v)
    return found


def main():
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    any_found = False
    for folder in FOLDERS:
        for c in circles(folder):
            any_found = True
            print(f'{folder}: {" ".join(c)}')
    return 1 if any_found else 0


if __name__ == '__main__':
    sys.exit(main())
