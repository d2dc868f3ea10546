#!/usr/bin/env python3
"""Checks a SARIF log of oblu-lang-tool check against the shape review tools
read (sarif-shape.schema.json beside this script) and what the schema cannot
say: a result's ruleIndex names a rule of its ruleId and level, and no two
results share a fingerprint. With OBLU_SARIF_SCHEMA naming a copy of the
published SARIF 2.1.0 schema, the log is checked against that one too.

Usage: validate-sarif.py LOG.sarif   (exit 0 when it conforms)
"""

import json
import os
import pathlib
import sys

import jsonschema


def main():
    log = json.loads(pathlib.Path(sys.argv[1]).read_text(encoding="utf-8"))
    shape = json.loads((pathlib.Path(__file__).parent / "sarif-shape.schema.json").read_text(encoding="utf-8"))
    jsonschema.validate(log, shape)
    published = os.environ.get("OBLU_SARIF_SCHEMA")
    if published:
        jsonschema.validate(log, json.loads(pathlib.Path(published).read_text(encoding="utf-8")))

    run = log["runs"][0]
    rules = run["tool"]["driver"]["rules"]
    ids = [rule["id"] for rule in rules]
    if len(set(ids)) != len(ids):
        sys.exit("rule ids are not unique: %s" % ids)
    seen = set()
    for result in run["results"]:
        rule = rules[result["ruleIndex"]]
        if rule["id"] != result["ruleId"] or rule["defaultConfiguration"]["level"] != result["level"]:
            sys.exit("result does not match its rule: %s" % json.dumps(result))
        fingerprints = tuple(sorted(result["partialFingerprints"].items()))
        if fingerprints in seen:
            sys.exit("two results share a fingerprint: %s" % json.dumps(result))
        seen.add(fingerprints)


if __name__ == "__main__":
    main()
