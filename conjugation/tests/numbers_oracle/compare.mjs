// Compares the number translator's words with two independent number-to-words libraries:
// n2words (English, French, Spanish, German, Italian) and written-number (Brazilian
// Portuguese, which n2words lacks). Every number from 0 to 2 000 000, a few thousand
// random numbers of up to 15 digits, and large numbers of up to 70 digits (round ones at
// every scale, runs of nines, random ones), in all six languages.
//
// Where a library has no words for a number (written-number counts in floating point;
// n2words stops at its largest scale word, and its French and Spanish name the thousands
// of billions "billiards" and "mil billones" where we say "mille billions" and "mil ...
// billones"), the number is cut at the language's scale words: the library writes each
// multiplier and the rest, the scale word stands between them ("deux millions de
// quintillions", "mille quintiliardi").
//
// Both sides are first brought to common conventions (spacing, the "(and) " mark, the
// punctuation between groups); then the reviewed rules of known_differences.json turn
// the libraries' wording into ours where the two differ on purpose. Any difference left
// fails the run.
//
// usage: node compare.mjs PRINT_TOOL [--max N] [--random N] [--digits N] [--seed S]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';

import { toCardinal as enUS } from 'n2words/en-US';
import { toCardinal as frFR } from 'n2words/fr-FR';
import { toCardinal as esES } from 'n2words/es-ES';
import { toCardinal as deDE } from 'n2words/de-DE';
import { toCardinal as itIT } from 'n2words/it-IT';
import writtenNumber from 'written-number';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const tool = args[0];
const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? args[i + 1] : fallback;
};
const maxRange = BigInt(option('--max', '2000000'));
const randomCount = Number(option('--random', '4000'));
const maxDigits = Number(option('--digits', '15'));
let seed = BigInt(option('--seed', '20261210'));
if (!tool) {
    console.error('usage: node compare.mjs PRINT_TOOL [--max N] [--random N] [--digits N] [--seed S]');
    process.exit(2);
}

// ---------------------------------------------------------------------------------------
// The numbers

// A small deterministic generator (64-bit xorshift*), so a failure can be replayed.
function nextRandom() {
    seed ^= seed >> 12n;
    seed ^= (seed << 25n) & 0xffffffffffffffffn;
    seed ^= seed >> 27n;
    return (seed * 0x2545f4914f6cdd1dn) & 0xffffffffffffffffn;
}

function randomNumber() {
    // 1 to maxDigits digits, and often whole groups of zeros, which the joins between
    // groups and the plural rules depend on.
    const digits = 1 + Number(nextRandom() % BigInt(maxDigits));
    let n = 0n;
    for (let k = 0; k < digits; k += 15) n = n * 10n ** 15n + nextRandom() % 10n ** 15n;
    n %= 10n ** BigInt(digits);
    if (nextRandom() % 2n === 0n) {
        for (let g = 0n; g < BigInt(Math.ceil(digits / 3)); ++g)
            if (nextRandom() % 5n < 2n) n -= ((n / 1000n ** g) % 1000n) * 1000n ** g;
    }
    return n;
}

const numbers = [];
for (let n = 0n; n <= maxRange; ++n) numbers.push(n.toString());
for (let k = 0; k < randomCount; ++k) numbers.push(randomNumber().toString());
// Round numbers at every scale, and the joins of a thousand millions with the millions.
for (let e = 7n; e <= 14n; ++e)
    for (const m of [1n, 2n, 21n, 80n, 101n, 200n, 999n])
        if (m * 10n ** e < 10n ** 15n) numbers.push((m * 10n ** e).toString());
numbers.push('1001000000', '3001000000', '1500000000', '1021000000', '21001000000',
             '1000001000001', '999999999999999', '100000000000000', '101101101101101');
// Large numbers: round ones at every scale, runs of nines, and random ones of up to 70
// digits (the largest scale words end at 10^33; beyond them the count goes on in them).
for (let e = 15n; e <= 66n; ++e)
    for (const m of [1n, 2n, 21n, 80n, 101n, 200n, 999n, 1000n, 1001n, 1000000n])
        numbers.push((m * 10n ** e).toString());
for (let d = 16; d <= 70; ++d) numbers.push('9'.repeat(d), '1' + '0'.repeat(d - 2) + '1');
for (let k = 0; k < randomCount / 2; ++k) {
    let n = 0n;
    const digits = 16 + Number(nextRandom() % 55n);
    for (let k2 = 0; k2 < digits; k2 += 15) n = n * 10n ** 15n + nextRandom() % 10n ** 15n;
    n %= 10n ** BigInt(digits);
    if (nextRandom() % 2n === 0n)
        for (let g = 0n; g < BigInt(Math.ceil(digits / 3)); ++g)
            if (nextRandom() % 5n < 3n) n -= ((n / 1000n ** g) % 1000n) * 1000n ** g;
    numbers.push(n.toString());
}

// ---------------------------------------------------------------------------------------
// The languages

const squeeze = (s) => s.replace(/\s+/g, ' ').trim();

// The words of a number the library cannot write whole: cut at the largest scale word
// whose power fits (scales: [exponent, word for one, word for many], largest first), the
// library's words for the multiplier and for the rest (each brought to our conventions by
// piece(v)). Numbers below `direct` go to the library whole. A multiplier that ends in a
// scale noun takes `of` before the next noun ("un millón de trillones").
function compose(lang, v, piece) {
    if (v < lang.direct) return piece(v);
    for (const [e, one, many] of lang.scales) {
        const unit = 10n ** BigInt(e);
        if (v < unit) continue;
        const high = v / unit, low = v % unit;
        let text;
        if (high === 1n) {
            text = one;
        } else {
            const h = compose(lang, high, piece);
            text = `${h} ${lang.of && lang.nouns.test(h) ? lang.of + ' ' : ''}${many}`;
        }
        return low ? `${text} ${compose(lang, low, piece)}` : text;
    }
    return piece(v);
}

// Brazilian Portuguese: "e" after a scale word, which joins two groups, left out.
const ptJoins = (s) => s.replace(/(?<!\p{L})(mil|\p{L}+lhão|\p{L}+lhões) e /gu, '$1 ');

// Brazilian Portuguese scale words, as written-number's own table has them.
const ptUnits = JSON.parse(fs.readFileSync(path.join(here, 'node_modules', 'written-number', 'lib',
                                                     'i18n', 'pt.json'), 'utf8')).units;
const ptScales = [];
for (let k = 11; k >= 5; --k)   // decilhão (10^33) down to quatrilhão (10^15)
    ptScales.push([3 * k, `um ${ptUnits[k].singular}`, ptUnits[k].plural]);

const languages = [
    {
        name: 'English', oracle: 'n2words en-US',
        // The library has words up to the decillion; we count on in nonillions.
        words: (v) => enUS(v), direct: 10n ** 33n, scales: [[30, 'one nonillion', 'nonillion']],
        ours: (s) => s.replace(/\(and\) /g, ''),   // the optional "and" is shown as a mark
        theirs: (s) => s,
    },
    {
        name: 'French', oracle: 'n2words fr-FR',
        words: (v) => frFR(v), direct: 10n ** 12n,
        scales: [[30, 'un quintillion', 'quintillions'], [24, 'un quadrillion', 'quadrillions'],
                 [18, 'un trillion', 'trillions'], [12, 'un billion', 'billions']],
        of: 'de', nouns: /(illion|illions|illiard|illiards)$/,
        ours: (s) => s, theirs: (s) => s,
    },
    {
        name: 'Spanish', oracle: 'n2words es-ES',
        words: (v) => esES(v), direct: 10n ** 12n,
        scales: [[18, 'un trillón', 'trillones'], [12, 'un billón', 'billones']],
        of: 'de', nouns: /(llón|llones)$/,
        ours: (s) => s, theirs: (s) => s,
    },
    {
        name: 'German', oracle: 'n2words de-DE',
        // The library has words up to the Quadrilliarde; we count on in Trilliarden.
        words: (v) => deDE(v), direct: 10n ** 24n, scales: [[21, 'eine Trilliarde', 'Trilliarden']],
        ours: (s) => s, theirs: (s) => s,
    },
    {
        name: 'Italian', oracle: 'n2words it-IT',
        // The library has words up to the quintiliardo, and so have we.
        words: (v) => itIT(v), direct: 10n ** 36n, scales: [[33, 'un quintiliardo', 'quintiliardi']],
        ours: (s) => s,
        // The library joins the groups of a number of millions with "e", which also
        // parts the thousands from the units ("un milione mille e uno").
        theirs: (s) => s.replace(/(mila|mille) e /g, '$1').replace(/ e /g, ' '),
    },
    {
        name: 'Portuguese', oracle: 'written-number pt',
        // The library counts in floating point: exact below 10^15.
        words: (v) => writtenNumber(Number(v), { lang: 'pt' }), direct: 10n ** 15n, scales: ptScales,
        // Our groups are set off by commas, where the library joins some of them with "e"
        // ("mil e um"); in the count of a scale word both join them with "e" ("mil e um
        // decilhões"). Both sides lose these marks before the comparison.
        ours: (s) => ptJoins(s.replace(/, /g, ' ')),
        theirs: (s) => ptJoins(s),
    },
];

const known = JSON.parse(fs.readFileSync(path.join(here, 'known_differences.json'), 'utf8'));
for (const lang of languages) {
    lang.rules = known.differences
        .filter((d) => d.language === lang.name)
        .map((d) => ({ ...d, re: new RegExp(d.oracle, 'gu'), hits: 0 }));
    lang.differences = 0;
    lang.examples = [];
}
const knownLanguages = new Set(languages.map((l) => l.name));
for (const d of known.differences)
    if (!knownLanguages.has(d.language)) throw new Error(`unknown language in rule: ${d.language}`);

// The library's words brought to our conventions: the language's own transformation, then
// the reviewed rules (of a rule bounded by `below` or `from`, the value v decides; a rule
// for `pieces` only rewrites the words of one number the library wrote whole).
function reviewed(lang, text, v, whole = false) {
    let s = squeeze(lang.theirs(text));
    for (const rule of lang.rules) {
        if (rule.pieces && whole) continue;
        if (rule.below && v >= BigInt(rule.below)) continue;
        if (rule.from && v < BigInt(rule.from)) continue;
        const t = s.replace(rule.re, rule.ours);
        if (t !== s) {
            rule.hits++;
            s = t;
        }
    }
    return s;
}

// Each piece the library writes is reviewed, and the whole again for what the joins
// bring together ("veintiuno trillones").
function expected(lang, n) {
    const v = BigInt(n);
    return reviewed(lang, compose(lang, v, (p) => reviewed(lang, lang.words(p), p)), v, true);
}

// ---------------------------------------------------------------------------------------
// The run: our words come from one process of the C++ tool.

const list = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'numbers-oracle-')), 'numbers.txt');
fs.writeFileSync(list, numbers.join('\n') + '\n');
const child = spawn(tool, [list], { stdio: ['ignore', 'pipe', 'inherit'] });
const lines = readline.createInterface({ input: child.stdout, crlfDelay: Infinity });

let count = 0;
const started = Date.now();
for await (const line of lines) {
    const fields = line.split('\t');
    const n = fields[0];
    if (n !== numbers[count]) throw new Error(`line ${count + 1}: expected ${numbers[count]}, got ${n}`);
    ++count;
    for (let k = 0; k < languages.length; ++k) {
        const lang = languages[k];
        const ours = squeeze(lang.ours(fields[k + 1] ?? ''));
        const theirs = expected(lang, n);
        if (ours !== theirs) {
            lang.differences++;
            if (lang.examples.length < 12) lang.examples.push({ n, ours, theirs });
        }
    }
}
const exitCode = await new Promise((resolve) => {
    if (child.exitCode !== null) resolve(child.exitCode);
    else child.on('close', resolve);
});
fs.rmSync(path.dirname(list), { recursive: true, force: true });

let failed = exitCode !== 0 || count !== numbers.length;
if (count !== numbers.length) console.log(`the tool printed ${count} of ${numbers.length} lines`);
for (const lang of languages) {
    console.log(`${lang.name} (${lang.oracle}): ${lang.differences} unexplained differences`);
    for (const e of lang.examples)
        console.log(`  ${e.n}\n    ours:     ${e.ours}\n    expected: ${e.theirs}`);
    for (const rule of lang.rules) {
        console.log(`  known difference used ${rule.hits} times: ${rule.oracle} -> ${rule.ours}`);
        if (rule.hits === 0) {
            console.log('    (never used: the rule is stale)');
            failed = true;
        }
    }
    if (lang.differences) failed = true;
}
const seconds = ((Date.now() - started) / 1000).toFixed(1);
console.log(`${count} numbers x ${languages.length} languages compared in ${seconds} s`);
console.log(failed ? 'numbers oracle: FAILED' : 'numbers oracle: all agree');
process.exit(failed ? 1 : 0);
