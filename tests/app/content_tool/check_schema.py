#!/usr/bin/env python3
"""Checks scene and template files against the schema `escape-content schema` writes, with the
packaged JSON Schema validator (Debian's python3-jsonschema), as an author's editor would: every
file under the folders' Scenes and Prefabs must pass, and a planted fault in each (an unknown
field, an unknown enumeration member, a text for a boolean) must not.

usage: check_schema.py ESCAPE_CONTENT FOLDER...
"""
import copy
import json
import pathlib
import subprocess
import sys

import jsonschema


def components(node):
    """Every component of every object in a scene or template, depth first."""
    if isinstance(node, dict):
        for c in node.get("components", []):
            yield c
        for child in node.get("children", []) + node.get("objects", []):
            yield from components(child)


def planted(document, schema):
    """Copies of the document with one fault each, from its first component that has fields."""
    for c in components(document):
        fields = schema["definitions"]["components"][c["type"]]["properties"]
        for key, value in c.items():
            if key == "type":
                continue
            broken = copy.deepcopy(document)
            target = next(x for x in components(broken) if x == c)
            target[key + "Typo"] = target.pop(key)
            yield "unknown field " + key + "Typo", broken
            if "enum" in fields[key]:
                broken = copy.deepcopy(document)
                next(x for x in components(broken) if x == c)[key] = "NoSuchMember"
                yield "unknown member of " + key, broken
            if isinstance(value, bool):
                broken = copy.deepcopy(document)
                next(x for x in components(broken) if x == c)[key] = "yes"
                yield "a text for the boolean " + key, broken
            return


def main():
    schema = json.loads(subprocess.run([sys.argv[1], "schema"], check=True, capture_output=True, text=True).stdout)
    jsonschema.Draft7Validator.check_schema(schema)
    validator = jsonschema.Draft7Validator(schema)
    files = sorted(p for folder in sys.argv[2:] for p in pathlib.Path(folder).rglob("*.json")
                   if "Scenes" in p.parts or "Prefabs" in p.parts)
    failures = 0
    for path in files:
        document = json.loads(path.read_text())
        errors = sorted(validator.iter_errors(document), key=lambda e: list(e.path))
        for e in errors[:3]:
            print(f"{path}: {'/'.join(map(str, e.path))}: {e.message[:300]}")
        failures += bool(errors)
        for fault, broken in planted(document, schema):
            if validator.is_valid(broken):
                print(f"{path}: the schema lets through {fault}")
                failures += 1
    print(f"{len(files)} files, {failures} failing")
    return 1 if failures or not files else 0


if __name__ == "__main__":
    sys.exit(main())
