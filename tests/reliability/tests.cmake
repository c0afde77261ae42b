# Bad server answers, local faults, kills and secrets.
