#!/usr/bin/env node
// ofxjs_to_csv.js STATEMENT OUT.csv: a comparison point for bench/compare.sh.
//
// Reads an OFX statement with the ofx-js library (installed into bench/ofx-js by
// scripts/setup-bench.sh) and writes one CSV line per bank or card transaction with the same
// columns as bench/ofxparse_to_csv.py, so that each program does comparable work: parse every
// transaction and write it out as text.
'use strict';

const fs = require('fs');
const path = require('path');
const { createRequire } = require('module');
const { pathToFileURL } = require('url');

const HEADER = ['Row #', 'Date', 'Payee', 'Amount', 'Memo', 'Check #', 'Unique Trans. ID',
  'DEBIT/CREDIT', 'Account #'];

// ofx-js is an ES module in a folder of its own, so it is found from there and imported.
async function loadOfxJs() {
  const fromBenchFolder = createRequire(path.join(__dirname, 'ofx-js', 'package.json'));
  return import(pathToFileURL(fromBenchFolder.resolve('ofx-js')).href);
}

// A single element and a list of several both come back from ofx-js; absent is undefined.
function asList(value) {
  if (value === undefined || value === '') return [];
  return Array.isArray(value) ? value : [value];
}

// The statements of bank and credit card responses, each with the account it belongs to.
function statements(ofx) {
  const found = [];
  const kinds = [
    { messages: 'BANKMSGSRSV1', response: 'STMTTRNRS', statement: 'STMTRS', account: 'BANKACCTFROM' },
    { messages: 'CREDITCARDMSGSRSV1', response: 'CCSTMTTRNRS', statement: 'CCSTMTRS', account: 'CCACCTFROM' },
  ];
  for (const kind of kinds) {
    for (const messages of asList(ofx[kind.messages])) {
      for (const response of asList(messages[kind.response])) {
        for (const statement of asList(response[kind.statement])) {
          found.push({ statement, accountId: statement[kind.account]?.ACCTID ?? '' });
        }
      }
    }
  }
  return found;
}

// A field quoted only where it must be, as Python's csv module does.
function csvField(value) {
  const text = value === undefined ? '' : String(value);
  return /[",\r\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
}

// OFX dates start YYYYMMDD; the CSV file shows MM/DD/YYYY.
function usDate(ofxDate) {
  const text = String(ofxDate ?? '');
  return text.length < 8 ? '' : `${text.slice(4, 6)}/${text.slice(6, 8)}/${text.slice(0, 4)}`;
}

function transactionRow(row, transaction, accountId) {
  return [row, usDate(transaction.DTPOSTED), transaction.NAME ?? transaction.PAYEE?.NAME,
    Number(transaction.TRNAMT).toFixed(2), transaction.MEMO, transaction.CHECKNUM,
    transaction.FITID, String(transaction.TRNTYPE ?? '').toUpperCase(), accountId]
    .map(csvField).join(',');
}

// The header names the character set: UTF-8 where it says so, else the Western single-byte one.
function decode(bytes) {
  const head = bytes.subarray(0, 1024).toString('latin1');
  return bytes.toString(/ENCODING\s*[:=]\s*"?UTF-8/i.test(head) ? 'utf8' : 'latin1');
}

async function main() {
  if (process.argv.length !== 4) {
    console.error('usage: ofxjs_to_csv.js STATEMENT OUT.csv');
    process.exit(2);
  }
  const [input, output] = process.argv.slice(2);
  const { parse } = await loadOfxJs();
  const data = await parse(decode(fs.readFileSync(input)));
  const lines = [HEADER.map(csvField).join(',')];
  for (const { statement, accountId } of statements(data.OFX)) {
    for (const transaction of asList(statement.BANKTRANLIST?.STMTTRN)) {
      lines.push(transactionRow(lines.length, transaction, accountId));
    }
  }
  fs.writeFileSync(output, lines.join('\r\n') + '\r\n');
}

main().catch((error) => {
  console.error(`ofxjs_to_csv.js: ${error.message}`);
  process.exit(1);
});
