/*
 * Builds the SQL text that makes a PostgreSQL server answer in the kvfn schema as SQLite and the
 * program's own functions do; nothing here talks to a server. One script is fixed text followed by
 * a pass that turns chosen citext columns into text. The other is generated from the list of added
 * functions, with one overload for each combination of argument types. The generated functions
 * live in the schema the fixed script creates and call its kvfn.cast_text, so the fixed script has
 * to run first. Both pieces are written to be run again over their own earlier result.
 */
#include "platform/db/PgFunctions.h"

#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/PgDialect.h"

namespace db::pg {
namespace {

// Bodies name the server's own functions as pg_catalog.x: they run under the
// caller's search path, where kvfn's functions of the same names come first.
constexpr std::string_view kScript = R"sql(
-- Sent as one text the script is one transaction: two desks starting at once
-- take turns instead of replacing the same functions together.
SELECT pg_catalog.pg_advisory_xact_lock(1802921582);
CREATE SCHEMA IF NOT EXISTS kvfn;
CREATE EXTENSION IF NOT EXISTS citext SCHEMA kvfn;

-- What the translated SQL names here besides functions: the case-blind collation
-- of COLLATE NOCASE in expressions, and the declared type of date columns (ISO
-- text, told apart from other text by its name).
DO $do$ BEGIN
    CREATE COLLATION kvfn.nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
EXCEPTION WHEN duplicate_object THEN NULL;
END $do$;
DO $do$ BEGIN
    CREATE DOMAIN kvfn.isodate AS text;
EXCEPTION WHEN duplicate_object THEN NULL;
END $do$;

-- sqlite_master of a file (a schema), and of the file a connection works on (the
-- first schema of its search path): its tables, views, indexes and triggers, names
-- compared blind to case, rootpage in the order they were made. sql is the text
-- that made the object, in SQLite's form, which the engine keeps as its comment;
-- an index that comes with a UNIQUE or PRIMARY KEY has none, as on SQLite. The
-- schema is looked up once, not for every row of the server's catalogue.
CREATE OR REPLACE FUNCTION kvfn.sqlite_master_of(s text)
RETURNS TABLE (type text, name kvfn.citext, tbl_name kvfn.citext, rootpage bigint, sql text)
LANGUAGE sql STABLE AS $f$
SELECT CASE c.relkind WHEN 'v' THEN 'view' WHEN 'i' THEN 'index' ELSE 'table' END,
       c.relname::kvfn.citext,
       coalesce(t.relname, c.relname)::kvfn.citext,
       c.oid::bigint,
       CASE WHEN c.relkind = 'i' AND EXISTS (SELECT 1 FROM pg_catalog.pg_constraint k WHERE k.conindid = c.oid)
            THEN NULL
            ELSE coalesce(pg_catalog.obj_description(c.oid, 'pg_class'),
                          CASE WHEN c.relkind = 'i' THEN pg_catalog.pg_get_indexdef(c.oid) END) END
FROM pg_catalog.pg_class c
LEFT JOIN pg_catalog.pg_index x ON x.indexrelid = c.oid
LEFT JOIN pg_catalog.pg_class t ON t.oid = x.indrelid
WHERE c.relnamespace = (SELECT pg_catalog.to_regnamespace(pg_catalog.quote_ident(s)))
  AND c.relkind IN ('r', 'p', 'v', 'i')
UNION ALL
SELECT 'trigger', g.tgname::kvfn.citext, t.relname::kvfn.citext, g.oid::bigint,
       coalesce(pg_catalog.obj_description(g.oid, 'pg_trigger'), pg_catalog.pg_get_triggerdef(g.oid))
FROM pg_catalog.pg_trigger g
JOIN pg_catalog.pg_class t ON t.oid = g.tgrelid
WHERE NOT g.tgisinternal
  AND t.relnamespace = (SELECT pg_catalog.to_regnamespace(pg_catalog.quote_ident(s)))
$f$;
DROP VIEW IF EXISTS kvfn.sqlite_master;
CREATE VIEW kvfn.sqlite_master AS SELECT * FROM kvfn.sqlite_master_of(pg_catalog.current_schema());

-- A table's kept text without one column's definition, as SQLite rewrites it
-- on ALTER TABLE ... DROP COLUMN; the text as it was when no column has the name.
CREATE OR REPLACE FUNCTION kvfn.kept_without_column(kept text, col text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
    depth int := 0;
    q text;
    ch text;
    opened int := 0;  -- the '(' or ',' before the definition being read
    def text;
    name text;
BEGIN
    FOR i IN 1 .. pg_catalog.length(kept) LOOP
        ch := pg_catalog.substr(kept, i, 1);
        IF q IS NOT NULL THEN
            IF ch = q THEN q := NULL; END IF;
        ELSIF ch IN ('''', '"', '`') THEN
            q := ch;
        ELSIF ch = '[' THEN
            q := ']';
        ELSIF ch = '(' THEN
            depth := depth + 1;
            IF depth = 1 THEN opened := i; END IF;
        ELSIF depth = 1 AND ch IN (',', ')') THEN
            def := pg_catalog.btrim(pg_catalog.substr(kept, opened + 1, i - opened - 1), E' \t\r\n');
            name := pg_catalog.substring(def, '^("[^"]*"|\[[^]]*\]|`[^`]*`|[^ \t\r\n(]+)');
            IF pg_catalog.lower(pg_catalog.btrim(name, '"[]`')) = pg_catalog.lower(col) THEN
                IF pg_catalog.substr(kept, opened, 1) = ',' THEN
                    RETURN pg_catalog.substr(kept, 1, opened - 1) || pg_catalog.substr(kept, i);
                END IF;
                IF ch = ',' THEN
                    RETURN pg_catalog.substr(kept, 1, opened) || pg_catalog.ltrim(pg_catalog.substr(kept, i + 1));
                END IF;
                RETURN kept;
            END IF;
            IF ch = ')' THEN RETURN kept; END IF;
            opened := i;
        ELSIF ch = ')' THEN
            depth := depth - 1;
        END IF;
    END LOOP;
    RETURN kept;
END $f$;

-- Numbers turned into text as SQLite writes them: whole numbers plainly, reals
-- with fifteen significant digits and always a decimal point ("1.0", "1.0e+20").
-- A numeric of scale 0 stands for a whole number, any other for a real.
CREATE OR REPLACE FUNCTION kvfn.cast_text(x text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT x $f$;
CREATE OR REPLACE FUNCTION kvfn.cast_text(x bigint) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT x::text $f$;
CREATE OR REPLACE FUNCTION kvfn.cast_text(x integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT x::text $f$;
CREATE OR REPLACE FUNCTION kvfn.cast_text(x double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
    m numeric;
    e integer;
    s text;
BEGIN
    IF x = 'NaN'::double precision THEN RETURN NULL; END IF;
    IF x = 'Infinity'::double precision THEN RETURN 'Inf'; END IF;
    IF x = '-Infinity'::double precision THEN RETURN '-Inf'; END IF;
    IF x = 0 THEN RETURN '0.0'; END IF;
    -- The server's own conversion keeps fifteen significant digits.
    m := pg_catalog.abs(x)::numeric;
    e := floor(log(m))::integer;
    IF e < -4 OR e >= 15 THEN
        s := trim_scale(m / power(10::numeric, e))::text;
        IF position('.' IN s) = 0 THEN s := s || '.0'; END IF;
        s := s || 'e' || CASE WHEN e < 0 THEN '-' ELSE '+' END || lpad(pg_catalog.abs(e)::text, 2, '0');
    ELSE
        s := trim_scale(m)::text;
        IF position('.' IN s) = 0 THEN s := s || '.0'; END IF;
    END IF;
    RETURN CASE WHEN x < 0 THEN '-' || s ELSE s END;
END $f$;
CREATE OR REPLACE FUNCTION kvfn.cast_text(x numeric) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$
    SELECT CASE WHEN scale(x) = 0 THEN x::text ELSE kvfn.cast_text(x::double precision) END
$f$;

-- A trigger's RAISE(ABORT, message): the message ends the statement as a
-- constraint failure does.
CREATE OR REPLACE FUNCTION kvfn.raise_abort(msg text) RETURNS text
LANGUAGE plpgsql AS $f$ BEGIN RAISE EXCEPTION USING ERRCODE = '23000', MESSAGE = msg; END $f$;

-- A number joined to text reads as SQLite writes it ("16.0:", not "16:"). Each
-- number type has its own pair, so none is widened into the real's; there is no
-- (number, number) pair: it would also take x || ':' and read the ':' as a number.
DO $do$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['bigint', 'integer', 'numeric', 'double precision'] LOOP
        EXECUTE pg_catalog.format('CREATE OR REPLACE FUNCTION kvfn.concat_number(x %s, y text) RETURNS text '
                       'LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT kvfn.cast_text(x) || y $f$', t);
        EXECUTE pg_catalog.format('CREATE OR REPLACE FUNCTION kvfn.concat_number(x text, y %s) RETURNS text '
                       'LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT x || kvfn.cast_text(y) $f$', t);
        BEGIN
            EXECUTE pg_catalog.format('CREATE OPERATOR kvfn.|| (LEFTARG = %s, RIGHTARG = text, '
                           'FUNCTION = kvfn.concat_number)', t);
        EXCEPTION WHEN duplicate_function THEN NULL;
        END;
        BEGIN
            EXECUTE pg_catalog.format('CREATE OPERATOR kvfn.|| (LEFTARG = text, RIGHTARG = %s, '
                           'FUNCTION = kvfn.concat_number)', t);
        EXCEPTION WHEN duplicate_function THEN NULL;
        END;
    END LOOP;
END $do$;

-- CAST(x AS INTEGER): the leading whole number of a text, 0 when there is none;
-- reals lose their fraction; both are held inside the 64-bit range.
CREATE OR REPLACE FUNCTION kvfn.cast_integer(x text) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT AS $f$
    SELECT CASE WHEN n IS NULL THEN 0
                WHEN n > 9223372036854775807 THEN 9223372036854775807
                WHEN n < -9223372036854775808 THEN -9223372036854775808
                ELSE n::bigint END
    FROM (SELECT substring(x FROM E'^[ \\t\\n\\v\\f\\r]*([+-]?[0-9]+)')::numeric AS n) p
$f$;
CREATE OR REPLACE FUNCTION kvfn.cast_integer(x bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT x $f$;
CREATE OR REPLACE FUNCTION kvfn.cast_integer(x integer) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT x::bigint $f$;
CREATE OR REPLACE FUNCTION kvfn.cast_integer(x double precision) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT AS $f$
    SELECT CASE WHEN x <> x THEN 0
                WHEN x >= 9223372036854775807::double precision THEN 9223372036854775807
                WHEN x <= -9223372036854775808::double precision THEN -9223372036854775808
                ELSE trunc(x)::bigint END
$f$;
CREATE OR REPLACE FUNCTION kvfn.cast_integer(x numeric) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT kvfn.cast_integer(x::double precision) $f$;

-- CAST(x AS REAL): the leading number of a text, 0.0 when there is none.
CREATE OR REPLACE FUNCTION kvfn.cast_real(x text) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT AS $f$
    SELECT coalesce(substring(x FROM
        E'^[ \\t\\n\\v\\f\\r]*([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)')::double precision, 0)
$f$;
CREATE OR REPLACE FUNCTION kvfn.cast_real(x bigint) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT x::double precision $f$;
CREATE OR REPLACE FUNCTION kvfn.cast_real(x integer) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT x::double precision $f$;
CREATE OR REPLACE FUNCTION kvfn.cast_real(x double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT x $f$;
CREATE OR REPLACE FUNCTION kvfn.cast_real(x numeric) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT x::double precision $f$;

-- CAST(x AS NUMERIC): a text reading as a whole number (also "1.0", "1e2") is
-- whole (scale 0), any other number a real; reals stay reals.
CREATE OR REPLACE FUNCTION kvfn.cast_numeric(x text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
    p text := substring(x FROM
        E'^[ \\t\\n\\v\\f\\r]*([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)');
    d double precision;
BEGIN
    IF p IS NULL THEN RETURN 0; END IF;
    IF p ~ '^[+-]?[0-9]+$' AND pg_catalog.length(pg_catalog.ltrim(p, '+-0')) <= 18 THEN RETURN p::numeric; END IF;
    d := p::double precision;
    IF d = trunc(d) AND pg_catalog.abs(d) < 9.2e18 THEN RETURN trunc(d)::bigint::numeric; END IF;
    RETURN kvfn.cast_numeric(d);
END $f$;
CREATE OR REPLACE FUNCTION kvfn.cast_numeric(x bigint) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT x::numeric $f$;
CREATE OR REPLACE FUNCTION kvfn.cast_numeric(x integer) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT x::numeric $f$;
CREATE OR REPLACE FUNCTION kvfn.cast_numeric(x double precision) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT AS $f$
    SELECT CASE WHEN scale(n) = 0 THEN pg_catalog.round(n, 1) ELSE n END FROM (SELECT x::numeric AS n) p
$f$;
CREATE OR REPLACE FUNCTION kvfn.cast_numeric(x numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT x $f$;

CREATE OR REPLACE FUNCTION kvfn.days_in_month(y integer, m integer) RETURNS integer
LANGUAGE sql IMMUTABLE AS $f$
    SELECT CASE WHEN m = 2 THEN CASE WHEN (y % 4 = 0 AND y % 100 <> 0) OR y % 400 = 0 THEN 29 ELSE 28 END
                ELSE 30 + (m + m / 8) % 2 END
$f$;

-- A stored date: ISO text ("YYYY-MM-DD", then " HH:MM[:SS[.fraction]]" or "T...");
-- NULL when the text is no date. Plain SQL of immutable parts, so that the
-- planner inlines it.
CREATE OR REPLACE FUNCTION kvfn.iso_timestamp(x text) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $f$
    SELECT CASE WHEN x ~ '^[0-9]{4}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])([ T]([01][0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9](\..*)?)?)?$'
                     AND pg_catalog.left(x, 4) <> '0000' THEN
        CASE WHEN pg_catalog.substr(x, 9, 2)::integer
                  <= kvfn.days_in_month(pg_catalog.left(x, 4)::integer, pg_catalog.substr(x, 6, 2)::integer) THEN
            make_timestamp(pg_catalog.left(x, 4)::integer, pg_catalog.substr(x, 6, 2)::integer,
                           pg_catalog.substr(x, 9, 2)::integer,
                           CASE WHEN pg_catalog.length(x) >= 16 THEN pg_catalog.substr(x, 12, 2)::integer ELSE 0 END,
                           CASE WHEN pg_catalog.length(x) >= 16 THEN pg_catalog.substr(x, 15, 2)::integer ELSE 0 END,
                           CASE WHEN pg_catalog.length(x) >= 19 THEN pg_catalog.substr(x, 18, 2)::integer ELSE 0 END)
        END END
$f$;

-- A number read as a date is a serial: whole days from 1899-12-30, the fraction the time.
CREATE OR REPLACE FUNCTION kvfn.serial_timestamp(x double precision) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $f$
    SELECT timestamp '1899-12-30' + make_interval(days => trunc(x)::integer,
                                                  secs => trunc((x - trunc(x)) * 86400 + 0.5))
$f$;

CREATE OR REPLACE FUNCTION kvfn.pad(v integer, width integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$
    SELECT CASE WHEN pg_catalog.length(v::text) < width THEN repeat('0', width - pg_catalog.length(v::text)) || v::text
                ELSE v::text END
$f$;

-- The date patterns of Format (yyyy yy mmmm mmm mm m dddd ddd dd d hh h nn ss,
-- "m" just after an hour meaning minutes, letters in either case) as to_char's.
-- Called on a constant pattern it is worked out once per statement.
CREATE OR REPLACE FUNCTION kvfn.format_pattern(pattern text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
    len integer := pg_catalog.length(pattern);
    i integer := 1;
    n integer;
    c text;
    run text;
    afterHour boolean := false;
    out text := '';
BEGIN
    WHILE i <= len LOOP
        c := translate(pg_catalog.substr(pattern, i, 1), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz');
        n := 1;
        WHILE i + n <= len AND translate(pg_catalog.substr(pattern, i + n, 1), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ',
                                         'abcdefghijklmnopqrstuvwxyz') = c LOOP
            n := n + 1;
        END LOOP;
        run := pg_catalog.substr(pattern, i, n);
        out := out || CASE
            WHEN c = 'y' THEN CASE WHEN n >= 3 THEN 'YYYY' ELSE 'YY' END
            WHEN c = 'm' AND afterHour AND n <= 2 THEN CASE WHEN n = 2 THEN 'MI' ELSE 'FMMI' END
            WHEN c = 'm' THEN CASE WHEN n >= 4 THEN 'FMMonth' WHEN n = 3 THEN 'Mon' WHEN n = 2 THEN 'MM'
                                   ELSE 'FMMM' END
            WHEN c = 'd' THEN CASE WHEN n >= 4 THEN 'FMDay' WHEN n = 3 THEN 'Dy' WHEN n = 2 THEN 'DD'
                                   ELSE 'FMDD' END
            WHEN c = 'h' THEN CASE WHEN n >= 2 THEN 'HH24' ELSE 'FMHH24' END
            WHEN c = 'n' THEN CASE WHEN n >= 2 THEN 'MI' ELSE 'FMMI' END
            WHEN c = 's' THEN CASE WHEN n >= 2 THEN 'SS' ELSE 'FMSS' END
            ELSE '"' || pg_catalog.replace(pg_catalog.replace(run, '\', '\\'), '"', '\"') || '"' END;
        IF c = 'h' THEN
            afterHour := true;
        ELSIF c <> ':' AND c <> ' ' THEN
            afterHour := false;
        END IF;
        i := i + n;
    END LOOP;
    -- An empty pattern would make to_char give NULL.
    RETURN CASE WHEN out = '' THEN '""' ELSE out END;
END $f$;

-- Format(value, pattern) formats dates only: any other text comes back as it is.
-- Stable as to_char is.
CREATE OR REPLACE FUNCTION kvfn.format(x text, pattern text) RETURNS text
LANGUAGE sql STABLE AS $f$
    SELECT coalesce(to_char(kvfn.iso_timestamp(x), kvfn.format_pattern(coalesce(pattern, ''))), x)
$f$;
CREATE OR REPLACE FUNCTION kvfn.format(x double precision, pattern text) RETURNS text
LANGUAGE sql STABLE AS $f$
    SELECT to_char(kvfn.serial_timestamp(x), kvfn.format_pattern(coalesce(pattern, '')))
$f$;

CREATE OR REPLACE FUNCTION kvfn.year(x text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $f$ SELECT extract(year FROM kvfn.iso_timestamp(x))::integer $f$;
CREATE OR REPLACE FUNCTION kvfn.month(x text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $f$ SELECT extract(month FROM kvfn.iso_timestamp(x))::integer $f$;
CREATE OR REPLACE FUNCTION kvfn.day(x text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $f$ SELECT extract(day FROM kvfn.iso_timestamp(x))::integer $f$;
CREATE OR REPLACE FUNCTION kvfn.year(x double precision) RETURNS integer
LANGUAGE sql IMMUTABLE AS $f$ SELECT extract(year FROM kvfn.serial_timestamp(x))::integer $f$;
CREATE OR REPLACE FUNCTION kvfn.month(x double precision) RETURNS integer
LANGUAGE sql IMMUTABLE AS $f$ SELECT extract(month FROM kvfn.serial_timestamp(x))::integer $f$;
CREATE OR REPLACE FUNCTION kvfn.day(x double precision) RETURNS integer
LANGUAGE sql IMMUTABLE AS $f$ SELECT extract(day FROM kvfn.serial_timestamp(x))::integer $f$;

-- Val: blanks are skipped anywhere, the longest leading number is taken
-- ("12abc" 12, "1,000" 1, "1d3" 1000, "&HFF" 255), no number and NULL read 0.
CREATE OR REPLACE FUNCTION kvfn.val(x text) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
    s text := translate(coalesce(x, ''), E' \t\n\r', '');
    m text[];
    e text[];
    radix integer;
    digit integer;
    v numeric := 0;
    seen boolean := false;
BEGIN
    IF pg_catalog.upper(left(s, 2)) IN ('&H', '&O') THEN
        radix := CASE WHEN pg_catalog.upper(pg_catalog.substr(s, 2, 1)) = 'H' THEN 16 ELSE 8 END;
        FOR i IN 3..length(s) LOOP
            digit := position(pg_catalog.upper(pg_catalog.substr(s, i, 1)) IN '0123456789ABCDEF') - 1;
            EXIT WHEN digit < 0 OR digit >= radix;
            v := v * radix + digit;
            seen := true;
            EXIT WHEN v > 4294967295;
        END LOOP;
        IF NOT seen THEN RETURN 0; END IF;
        -- Hex and octal literals are 16- or 32-bit signed values.
        IF v <= 65535 THEN RETURN CASE WHEN v > 32767 THEN v - 65536 ELSE v END; END IF;
        v := mod(v, 4294967296);
        RETURN CASE WHEN v > 2147483647 THEN v - 4294967296 ELSE v END;
    END IF;
    m := regexp_match(s, '^([+-]?)([0-9]*)(\.([0-9]*))?(.*)$', 's');
    IF m[2] = '' AND coalesce(m[4], '') = '' THEN RETURN 0; END IF;
    e := regexp_match(m[5], '^[eEdD]([+-]?[0-9]+)');
    RETURN (m[1] || m[2] || coalesce(m[3], '') || coalesce('e' || e[1], ''))::double precision;
END $f$;
CREATE OR REPLACE FUNCTION kvfn.val(x bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $f$ SELECT coalesce(x, 0) $f$;
CREATE OR REPLACE FUNCTION kvfn.val(x integer) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $f$ SELECT coalesce(x, 0) $f$;
CREATE OR REPLACE FUNCTION kvfn.val(x double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $f$ SELECT coalesce(x, 0) $f$;
CREATE OR REPLACE FUNCTION kvfn.val(x numeric) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $f$ SELECT coalesce(x::double precision, 0) $f$;

-- Case folding of ASCII letters only, as SQLite and the program fold.
CREATE OR REPLACE FUNCTION kvfn.upper(x text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$
    SELECT translate(x, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')
$f$;
CREATE OR REPLACE FUNCTION kvfn.lower(x text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$
    SELECT translate(x, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')
$f$;
CREATE OR REPLACE FUNCTION kvfn.ucase(x text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT kvfn.upper(x) $f$;
CREATE OR REPLACE FUNCTION kvfn.lcase(x text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT kvfn.lower(x) $f$;

CREATE OR REPLACE FUNCTION kvfn.length(x text) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT pg_catalog.length(x)::bigint $f$;
CREATE OR REPLACE FUNCTION kvfn.len(x text) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT pg_catalog.length(x)::bigint $f$;

-- trim is a keyword of the server's grammar: call it as "trim"(...) to reach these.
CREATE OR REPLACE FUNCTION kvfn.trim(x text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT pg_catalog.btrim(x, ' ') $f$;
CREATE OR REPLACE FUNCTION kvfn.trim(x text, chars text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT pg_catalog.btrim(x, chars) $f$;
CREATE OR REPLACE FUNCTION kvfn.ltrim(x text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT pg_catalog.ltrim(x, ' ') $f$;
CREATE OR REPLACE FUNCTION kvfn.ltrim(x text, chars text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT pg_catalog.ltrim(x, chars) $f$;
CREATE OR REPLACE FUNCTION kvfn.rtrim(x text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT pg_catalog.rtrim(x, ' ') $f$;
CREATE OR REPLACE FUNCTION kvfn.rtrim(x text, chars text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT pg_catalog.rtrim(x, chars) $f$;

CREATE OR REPLACE FUNCTION kvfn.replace(x text, find text, repl text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT pg_catalog.replace(x, find, repl) $f$;

-- Case-sensitive whatever the columns' collation, as SQLite's instr.
CREATE OR REPLACE FUNCTION kvfn.instr(x text, find text) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT pg_catalog.strpos(x, find)::bigint $f$;

-- substr with SQLite's starts: 0 is just before the first character, a negative
-- start counts from the end, a negative length takes the characters before start.
CREATE OR REPLACE FUNCTION kvfn.substr(x text, start bigint, count bigint) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
    p1 bigint := start;
    p2 bigint := count;
    back boolean := count < 0;
BEGIN
    IF back THEN p2 := -p2; END IF;
    IF p1 < 0 THEN
        p1 := p1 + pg_catalog.length(x);
        IF p1 < 0 THEN
            p2 := greatest(p2 + p1, 0);
            p1 := 0;
        END IF;
    ELSIF p1 > 0 THEN
        p1 := p1 - 1;
    ELSIF p2 > 0 THEN
        p2 := p2 - 1;
    END IF;
    IF back THEN
        p1 := p1 - p2;
        IF p1 < 0 THEN
            p2 := p2 + p1;
            p1 := 0;
        END IF;
    END IF;
    RETURN pg_catalog.substr(x, least(p1 + 1, 2147483647)::integer, least(greatest(p2, 0), 2147483647)::integer);
END $f$;
CREATE OR REPLACE FUNCTION kvfn.substr(x text, start bigint) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT kvfn.substr(x, start, 1000000000) $f$;
CREATE OR REPLACE FUNCTION kvfn.substr(x text, start integer, count integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT kvfn.substr(x, start::bigint, count::bigint) $f$;
CREATE OR REPLACE FUNCTION kvfn.substr(x text, start integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT kvfn.substr(x, start::bigint, 1000000000) $f$;

-- Positions as reals lose their fraction; parameters of no stated type come here.
CREATE OR REPLACE FUNCTION kvfn.substr(x text, start double precision, count double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT kvfn.substr(x, kvfn.cast_integer(start), kvfn.cast_integer(count)) $f$;
CREATE OR REPLACE FUNCTION kvfn.substr(x text, start double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT kvfn.substr(x, kvfn.cast_integer(start), 1000000000) $f$;

-- Mid: a start below 1 is an error, a negative length reads as 0.
CREATE OR REPLACE FUNCTION kvfn.mid(x text, start bigint, count bigint) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
BEGIN
    IF start < 1 THEN RAISE EXCEPTION 'Invalid procedure call or argument'; END IF;
    RETURN pg_catalog.substr(x, least(start, 2147483647)::integer, least(greatest(count, 0), 2147483647)::integer);
END $f$;
CREATE OR REPLACE FUNCTION kvfn.mid(x text, start bigint) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT kvfn.mid(x, start, 1000000000) $f$;

CREATE OR REPLACE FUNCTION kvfn.mid(x text, start double precision, count double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT kvfn.mid(x, kvfn.cast_integer(start), kvfn.cast_integer(count)) $f$;
CREATE OR REPLACE FUNCTION kvfn.mid(x text, start double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT kvfn.mid(x, kvfn.cast_integer(start), 1000000000) $f$;

-- The argument types the SQL hands these functions: numbers read as SQLite writes
-- them as text, citext as text.
DO $do$
DECLARE
    t text;
    f text[];
BEGIN
    FOREACH t IN ARRAY ARRAY['bigint', 'integer', 'double precision', 'numeric'] LOOP
        FOREACH f SLICE 1 IN ARRAY ARRAY[
            ['ucase', '', 'text'], ['lcase', '', 'text'], ['upper', '', 'text'], ['lower', '', 'text'],
            ['length', '', 'bigint'], ['len', '', 'bigint'], ['trim', '', 'text'], ['ltrim', '', 'text'],
            ['rtrim', '', 'text'], ['trim', ', chars text', 'text'], ['ltrim', ', chars text', 'text'],
            ['rtrim', ', chars text', 'text'], ['instr', ', find text', 'bigint'],
            ['replace', ', find text, repl text', 'text'],
            ['substr', ', start bigint', 'text'], ['substr', ', start bigint, count bigint', 'text'],
            ['mid', ', start bigint', 'text'], ['mid', ', start bigint, count bigint', 'text']] LOOP
            EXECUTE pg_catalog.format('CREATE OR REPLACE FUNCTION kvfn.%I(x %s%s) RETURNS %s LANGUAGE sql IMMUTABLE STRICT '
                           'AS $f$ SELECT kvfn.%I(kvfn.cast_text(x)%s) $f$',
                           f[1], t, f[2], f[3], f[1],
                           regexp_replace(f[2], ' (text|bigint)', '', 'g'));
        END LOOP;
    END LOOP;
    FOREACH t IN ARRAY ARRAY['bigint', 'integer', 'numeric'] LOOP
        EXECUTE pg_catalog.format('CREATE OR REPLACE FUNCTION kvfn.format(x %s, pattern text) RETURNS text '
                       'LANGUAGE sql STABLE AS $f$ SELECT kvfn.format(x::double precision, pattern) $f$', t);
        FOREACH f SLICE 1 IN ARRAY ARRAY[['year'], ['month'], ['day']] LOOP
            EXECUTE pg_catalog.format('CREATE OR REPLACE FUNCTION kvfn.%I(x %s) RETURNS integer LANGUAGE sql IMMUTABLE '
                           'STRICT AS $f$ SELECT kvfn.%I(x::double precision) $f$', f[1], t, f[1]);
        END LOOP;
    END LOOP;
END $do$;

CREATE OR REPLACE FUNCTION kvfn.ifnull(a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $f$ SELECT coalesce(a, b) $f$;

-- iif(condition, a, b), the value the condition picks. A column has one type
-- here: a text and a number give text, the number as SQLite writes it. Plain
-- CASE, so that the planner inlines it and only the chosen value is worked out.
CREATE OR REPLACE FUNCTION kvfn.iif(c boolean, a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN c THEN a ELSE b END $f$;
-- Also for a text beside citext or an untyped text, which would otherwise be read as a number.
CREATE OR REPLACE FUNCTION kvfn.iif(c boolean, a text, b text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN c THEN a ELSE b END $f$;
DO $do$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['bigint', 'integer', 'numeric', 'double precision'] LOOP
        EXECUTE pg_catalog.format('CREATE OR REPLACE FUNCTION kvfn.iif(c boolean, a text, b %s) RETURNS text '
                       'LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN c THEN a ELSE kvfn.cast_text(b) END $f$', t);
        EXECUTE pg_catalog.format('CREATE OR REPLACE FUNCTION kvfn.iif(c boolean, a %s, b text) RETURNS text '
                       'LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN c THEN kvfn.cast_text(a) ELSE b END $f$', t);
    END LOOP;
END $do$;

-- char(code, ...): the characters of the codes; one out of Unicode's range is U+FFFD.
-- A keyword of the server's grammar: the translation calls it as kvfn."char".
CREATE OR REPLACE FUNCTION kvfn."char"(VARIADIC codes bigint[]) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$
    SELECT coalesce(pg_catalog.string_agg(pg_catalog.chr(CASE WHEN c BETWEEN 1 AND 1114111 AND c NOT BETWEEN 55296 AND 57343
                                                              THEN c::integer ELSE 65533 END), '' ORDER BY n), '')
    FROM pg_catalog.unnest(codes) WITH ORDINALITY AS u(c, n)
$f$;

-- min and max of several values are NULL when any value is.
CREATE OR REPLACE FUNCTION kvfn.max(a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT greatest(a, b) $f$;
CREATE OR REPLACE FUNCTION kvfn.max(a anycompatible, b anycompatible, c anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT greatest(a, b, c) $f$;
CREATE OR REPLACE FUNCTION kvfn.min(a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT least(a, b) $f$;
CREATE OR REPLACE FUNCTION kvfn.min(a anycompatible, b anycompatible, c anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT least(a, b, c) $f$;

-- abs of a text reads its leading number, as a real.
CREATE OR REPLACE FUNCTION kvfn.abs(x text) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT pg_catalog.abs(kvfn.cast_real(x)) $f$;

-- round always gives a real, halves away from zero; places below 0 read as 0.
-- Not declared strict, so that the planner inlines it: NULLs give NULL all the same.
CREATE OR REPLACE FUNCTION kvfn.round(x double precision, places bigint) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $f$
    SELECT CASE WHEN places IS NULL THEN NULL
                WHEN places <= 0 AND pg_catalog.abs(x) < 4503599627370496
                THEN trunc(x + CASE WHEN x < 0 THEN -0.5 ELSE 0.5 END)
                ELSE pg_catalog.round(x::numeric, least(greatest(places, 0), 30)::integer)::double precision END
$f$;
CREATE OR REPLACE FUNCTION kvfn.round(x double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $f$ SELECT kvfn.round(x, 0::bigint) $f$;
CREATE OR REPLACE FUNCTION kvfn.round(x double precision, places integer) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $f$ SELECT kvfn.round(x, places::bigint) $f$;
CREATE OR REPLACE FUNCTION kvfn.round(x numeric) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $f$ SELECT kvfn.round(x::double precision, 0::bigint) $f$;
CREATE OR REPLACE FUNCTION kvfn.round(x numeric, places integer) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $f$ SELECT kvfn.round(x::double precision, places::bigint) $f$;
CREATE OR REPLACE FUNCTION kvfn.round(x numeric, places bigint) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $f$ SELECT kvfn.round(x::double precision, places) $f$;
-- Places as a real, for a parameter of no stated type.
CREATE OR REPLACE FUNCTION kvfn.round(x double precision, places double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $f$ SELECT kvfn.round(x, kvfn.cast_integer(places)) $f$;
CREATE OR REPLACE FUNCTION kvfn.round(x numeric, places double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $f$ SELECT kvfn.round(x::double precision, kvfn.cast_integer(places)) $f$;
CREATE OR REPLACE FUNCTION kvfn.round(x text) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $f$ SELECT kvfn.round(kvfn.cast_real(x), 0::bigint) $f$;
CREATE OR REPLACE FUNCTION kvfn.round(x text, places bigint) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $f$ SELECT kvfn.round(kvfn.cast_real(x), places) $f$;

-- SQLite's storage classes of a value, as far as the server's types tell them.
CREATE OR REPLACE FUNCTION kvfn.typeof(x anyelement) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$
    SELECT CASE WHEN x IS NULL THEN 'null'
                WHEN pg_typeof(x) IN ('smallint'::regtype, 'integer'::regtype, 'bigint'::regtype) THEN 'integer'
                WHEN pg_typeof(x) IN ('real'::regtype, 'double precision'::regtype) THEN 'real'
                WHEN pg_typeof(x) = 'numeric'::regtype
                    THEN CASE WHEN scale(x::text::numeric) = 0 THEN 'integer' ELSE 'real' END
                WHEN pg_typeof(x) = 'bytea'::regtype THEN 'blob'
                ELSE 'text' END
$f$;

CREATE OR REPLACE FUNCTION kvfn.typeof(x text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN x IS NULL THEN 'null' ELSE 'text' END $f$;

-- Dates as SQLite's date functions read them: the stored ISO text, 'now' (UTC),
-- or a number as a Julian day.
CREATE OR REPLACE FUNCTION kvfn.julianday(x text) RETURNS double precision
LANGUAGE sql STABLE AS $f$
    SELECT extract(epoch FROM CASE WHEN pg_catalog.lower(x) = 'now' THEN statement_timestamp() AT TIME ZONE 'UTC'
                                   ELSE kvfn.iso_timestamp(x) END)::double precision / 86400 + 2440587.5
$f$;
CREATE OR REPLACE FUNCTION kvfn.julianday(x double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT x $f$;

-- strftime with %d %m %Y %H %M %S %j %w %s %J %f %%; another letter gives NULL.
CREATE OR REPLACE FUNCTION kvfn.strftime(fmt text, x text) RETURNS text
LANGUAGE plpgsql STABLE STRICT AS $f$
DECLARE
    jd double precision := kvfn.julianday(x);
    serial double precision;
    days integer;
    secs integer;
    dt date;
    out text := '';
    i integer := 1;
    c text;
BEGIN
    IF jd IS NULL THEN RETURN NULL; END IF;
    serial := jd - 2415018.5;
    days := floor(serial)::integer;
    secs := pg_catalog.round((serial - days) * 86400)::integer;
    IF secs >= 86400 THEN
        days := days + 1;
        secs := secs - 86400;
    END IF;
    dt := date '1899-12-30' + days;
    WHILE i <= pg_catalog.length(fmt) LOOP
        c := pg_catalog.substr(fmt, i, 1);
        IF c <> '%' THEN
            out := out || c;
        ELSE
            i := i + 1;
            c := pg_catalog.substr(fmt, i, 1);
            out := out || CASE c
                WHEN 'd' THEN to_char(dt, 'DD')
                WHEN 'm' THEN to_char(dt, 'MM')
                WHEN 'Y' THEN to_char(dt, 'YYYY')
                WHEN 'H' THEN kvfn.pad(secs / 3600, 2)
                WHEN 'M' THEN kvfn.pad(secs / 60 % 60, 2)
                WHEN 'S' THEN kvfn.pad(secs % 60, 2)
                WHEN 'f' THEN kvfn.pad(secs % 60, 2) || '.000'
                WHEN 'j' THEN to_char(dt, 'DDD')
                WHEN 'w' THEN extract(dow FROM dt)::text
                WHEN 's' THEN ((days - 25569)::bigint * 86400 + secs)::text
                WHEN 'J' THEN kvfn.cast_text(jd)
                WHEN '%' THEN '%'
                ELSE NULL END;
            IF out IS NULL THEN RETURN NULL; END IF;
        END IF;
        i := i + 1;
    END LOOP;
    RETURN out;
END $f$;
CREATE OR REPLACE FUNCTION kvfn.strftime(fmt text, x double precision) RETURNS text
LANGUAGE sql STABLE STRICT AS $f$ SELECT kvfn.strftime(fmt, kvfn.cast_text(x)) $f$;

-- total: a real sum, 0.0 over no rows.
CREATE OR REPLACE AGGREGATE kvfn.total(double precision) (
    SFUNC = pg_catalog.float8pl, STYPE = double precision, INITCOND = '0');

-- sum of whole numbers stays a whole number.
CREATE OR REPLACE AGGREGATE kvfn.sum(bigint) (SFUNC = pg_catalog.int8pl, STYPE = bigint);

-- group_concat: NULLs are left out, ',' unless a separator is given.
CREATE OR REPLACE FUNCTION kvfn.group_concat_step(acc text, x text, sep text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$
    SELECT CASE WHEN x IS NULL THEN acc WHEN acc IS NULL THEN x ELSE acc || coalesce(sep, '') || x END
$f$;
CREATE OR REPLACE FUNCTION kvfn.group_concat_step(acc text, x anyelement, sep text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT kvfn.group_concat_step(acc, kvfn.cast_text(x), sep) $f$;
CREATE OR REPLACE FUNCTION kvfn.group_concat_step(acc text, x text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT kvfn.group_concat_step(acc, x, ',') $f$;
CREATE OR REPLACE FUNCTION kvfn.group_concat_step(acc text, x anyelement) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT kvfn.group_concat_step(acc, kvfn.cast_text(x), ',') $f$;
CREATE OR REPLACE AGGREGATE kvfn.group_concat(text) (SFUNC = kvfn.group_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE kvfn.group_concat(text, text) (SFUNC = kvfn.group_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE kvfn.group_concat(anyelement) (SFUNC = kvfn.group_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE kvfn.group_concat(anyelement, text) (SFUNC = kvfn.group_concat_step, STYPE = text);
)sql";

}  // namespace

// Citext reads as text without a rewrite of the rows: only the column's indexes
// are built anew. A table another session holds (past a short wait), or one the
// change is refused on, keeps its citext, which compares such a column alike,
// only slower; the server's log names it.
std::string CaseFreeColumnsScript() {
    // Becomes the inside of the IN list below. The list needs at least one name: with none the SQL
    // would read IN (), which the server refuses as a syntax error, and since the pass is part of
    // the one-transaction script, the functions created before it would be rolled back too.
    std::string names;
    // The first name opens with a bare quote and the later ones with a comma before it, so two
    // names a and b give 'a', 'b'. Names go in as they stand, with no doubling of quotes, so a
    // name must not contain a single quote. They are compared with attname exactly, letter case
    // included, so each has to be spelled as the server's catalogue keeps it.
    for (const std::string_view c : kCaseFreeColumns)
        names += (names.empty() ? "'" : ", '") + std::string(c) + "'";
    // The parentheses around the names are SQL, not C++: the first literal ends in "IN (" and the
    // second begins with ")". Only ordinary permanent tables are looked at, so views, partitioned
    // parents, temporary and unlogged tables keep their types. Each ALTER has a block of its own,
    // which undoes just that column when it fails, for example because a view reads it, and the
    // loop goes on to the next. A changed column no longer has the citext type and is not found by
    // a later run; one left as citext is tried again.
    return R"sql(
DO $do$
DECLARE
    c record;
BEGIN
    PERFORM pg_catalog.set_config('lock_timeout', '2s', true);
    FOR c IN SELECT n.nspname, t.relname, a.attname
             FROM pg_catalog.pg_attribute a
             JOIN pg_catalog.pg_class t ON t.oid = a.attrelid
             JOIN pg_catalog.pg_namespace n ON n.oid = t.relnamespace
             WHERE a.atttypid = 'kvfn.citext'::pg_catalog.regtype AND NOT a.attisdropped
               AND t.relkind = 'r' AND t.relpersistence = 'p' AND a.attname IN ()sql" +
           names + R"sql()
    LOOP
        BEGIN
            EXECUTE pg_catalog.format('ALTER TABLE %I.%I ALTER COLUMN %I TYPE text COLLATE "C"',
                                      c.nspname, c.relname, c.attname);
        EXCEPTION WHEN OTHERS THEN
            RAISE WARNING 'column %.%.% kept as citext: %', c.nspname, c.relname, c.attname, SQLERRM;
        END;
    END LOOP;
END $do$;
)sql";
}

// Every statement of this script has to stand being run again on a server that already has the
// objects: hence OR REPLACE, IF NOT EXISTS, the DROP before the view, and the handlers around what
// has neither form. A statement added to it needs the same care. OR REPLACE has limits of its own:
// PostgreSQL refuses it when the return type or the name of an input parameter differs from the
// existing function's, so such a change needs a DROP FUNCTION first, and one refused statement
// undoes the whole script.
std::string_view ServerFunctionScript() {
    // The column pass goes last for two reasons. It names kvfn.citext, which exists only after the
    // CREATE EXTENSION of the fixed part, and it sets lock_timeout up to the end of the
    // transaction, so placed earlier it would also put the two-second limit on the statements
    // after it. Being in the same text, it runs under the same advisory lock: while it waits for a
    // table that is in use, another desk that is starting waits as well. With three columns in
    // tables held by others, that can be three waits of two seconds.
    static const std::string script = std::string(kScript) + CaseFreeColumnsScript();
    // The view points into the static string, which is built on the first call, once even when
    // several threads arrive together, and not changed afterwards. It therefore stays valid after
    // the return and until the statics are destroyed at program exit. Returning a view of a local
    // string instead would leave the caller with freed memory.
    return script;
}

// Each added function becomes two layers on the server. The lower one, named with _rule, holds the
// function's own SQL body and takes text only; the upper ones carry the plain name, one for each
// combination of argument types, and turn their arguments into text before calling it. The body is
// thus written once, however many types the SQL passes. The text is put together anew on each call
// and takes no advisory lock itself, unlike the fixed script.
std::string ProgramFunctionScript() {
    // The argument types the SQL hands a function; each reaches the rule as text.
    static const char* const kTypes[] = {"text", "bigint", "integer", "double precision", "numeric"};
    // Statements are appended in the order the server must see them, each ending in a semicolon
    // and a newline. An empty list of functions gives an empty string. The text holds no DROP, so
    // when a function is renamed or its argc changes, a server that ran an earlier text keeps the
    // former overloads beside the new ones.
    std::string script;
    // One entry gives one _rule function and 5 to the power of argc wrappers: 1 + 5 statements for
    // one argument, 1 + 25 for two, 1 + 125 for three. A fourth argument would already mean 626
    // statements for a single function, so the length of the script is governed by argc far more
    // than by the number of entries.
    for (const auto& f : AddedTextFunctions()) {
        // The name is written into the SQL without quotes, so it has to be a plain identifier; the
        // server folds unquoted names to lower case anyway, and lowering it here makes the text
        // show the name as it will be stored. PostgreSQL cuts identifiers at 63 bytes, which with
        // the five of _rule leaves 58 for the name. A name and argument types already used by the
        // fixed script would replace that function, or be refused if it returns something other
        // than text.
        const std::string name = kv::ToLower(f.name);
        // Types without names, so the function's body has to refer to its arguments by position,
        // as $1, $2 and so on.
        std::string params;
        // The separator goes before every entry but the first: argc 3 gives "text, text, text",
        // and argc 0 leaves the list empty, which makes a function called with bare parentheses.
        for (int i = 0; i < f.argc; ++i) params += i ? ", text" : "text";
        // The rule comes before its wrappers because the server by default checks the body of an
        // SQL function when it is created, and a wrapper naming a rule that does not exist yet
        // would be refused. The _rule suffix is needed too: the all-text wrapper has the same
        // argument types, and under the same name it would replace the rule with a function
        // calling itself. IMMUTABLE lets the server work out a call on constants ahead of time, so
        // a body may depend on its arguments alone, not on tables or the clock. The body must not
        // contain $body$, which would end it early.
        script += "CREATE OR REPLACE FUNCTION kvfn." + name + "_rule(" + params +
                  ") RETURNS text LANGUAGE sql IMMUTABLE AS $body$ " + f.serverBody + " $body$;\n";
        // One index into kTypes for each argument, all starting at 0, which is text. The first
        // wrapper made is therefore the all-text one. It also serves literals of no stated type,
        // since PostgreSQL prefers a string type for those when an overload offers one. The size
        // is taken from argc unsigned, so argc must not be negative.
        std::vector<int> type(static_cast<std::size_t>(f.argc), 0);
        // The test comes before the pass but starts out true, so the body runs at least once. With
        // argc 0 there are no indexes to advance, and that single pass writes the one wrapper
        // without arguments.
        for (bool more = true; more;) {
            // Declared inside the loop so that both start empty for every combination. They are
            // filled side by side: args is the parameter list of the wrapper, calls the argument
            // list it hands to the rule, and position i of one belongs to position i of the other.
            std::string args, calls;
            for (int i = 0; i < f.argc; ++i) {
                // Parameters are numbered from 1: a1, a2 and so on. The spelling is part of what
                // the server stores: CREATE OR REPLACE refuses to change the name of an existing
                // input parameter, so another prefix here would make this script fail on each
                // server that already has the functions, unless they were dropped first.
                const std::string a = "a" + std::to_string(i + 1);
                // Each type of kTypes has a kvfn.cast_text overload of its own in the fixed
                // script, and the call built on the next line relies on that. A type added to the
                // table needs one as well: for boolean, say, no cast_text fits, and the server
                // would refuse to create the wrapper. Each added type also raises the count for
                // all functions, from 25 wrappers to 36 for two arguments when five types become
                // six.
                args += (i ? ", " : "") + a + " " + kTypes[type[static_cast<std::size_t>(i)]];
                // The rule receives text that is never NULL by this path. cast_text is strict and
                // gives NULL for NULL, as it also does for a NaN, and coalesce turns either into
                // an empty string. For the arguments NULL and the real 2.5 the rule sees '' and
                // '2.5'. A body therefore cannot tell a missing value from an empty one. The
                // helper is named with its schema so that the wrapper does not depend on the
                // caller's search path.
                calls += (i ? ", " : "") + ("coalesce(kvfn.cast_text(" + a + "), '')");
            }
            // For two arguments the second pass writes name(a1 bigint, a2 text), which selects
            // name_rule(coalesce(kvfn.cast_text(a1), ''), coalesce(kvfn.cast_text(a2), '')).
            // Separate number types matter for the result and not only for finding the function:
            // the whole number 16 becomes '16' and the real 16 becomes '16.0', so a bigint widened
            // to a real would reach the rule as different text. The wrapper is not declared
            // STRICT, since a strict function gives NULL for a NULL argument without running its
            // body, and the coalesce would have no effect.
            script += "CREATE OR REPLACE FUNCTION kvfn." + name + "(" + args +
                      ") RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT kvfn." + name + "_rule(" + calls +
                      ") $f$;\n";
            // The next combination of types, as an odometer counts.
            more = false;
            // The first argument moves fastest. With two arguments the order is (text, text),
            // (bigint, text), (integer, text), (double precision, text), (numeric, text), then
            // (text, bigint), and so on up to (numeric, numeric). Taking the indexes by reference
            // is what carries the state from one pass of the outer loop to the next.
            for (auto& t : type) {
                // The index is raised first and compared after: from 3 it goes to 4, numeric,
                // which is still within the five types, and from 4 it goes to 5, which is past the
                // end and must not be used to read kTypes.
                if (++t < static_cast<int>(std::size(kTypes))) {
                    // Reached when some position could still move on, which means a combination
                    // not written yet. After (numeric, numeric) neither position can, so the flag
                    // keeps the false it was given before this loop and the outer loop ends, with
                    // each combination written exactly once.
                    more = true;
                    // The positions further right stay as they are; they move only when all those
                    // before them have run through their types. Without this stop, every index
                    // would advance on each pass, and two arguments would get only the five pairs
                    // of equal types.
                    break;
                }
                // This position starts over at text, and the loop carries on to the next one:
                // indexes (4, 0) become (0, 1), so numeric, text is followed by text, bigint.
                t = 0;
            }
        }
    }
    // Returned by value, so the caller owns the text and may keep or extend it, unlike the view
    // that ServerFunctionScript gives out.
    return script;
}

}  // namespace db::pg
