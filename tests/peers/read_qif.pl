#!/usr/bin/perl
# Prints what Finance::QIF reads from a QIF file: a line per account block and per record
# (an investment record with its security, price, quantity and commission), a split's parts
# after their record.
use strict;
use warnings;
use Finance::QIF;

my $qif = Finance::QIF->new(file => $ARGV[0]);
while (my $record = $qif->next) {
    my %r = %$record;
    my $get = sub { my $v = $r{ $_[0] }; defined $v ? $v : '' };
    if ($r{header} eq 'Account') {
        print join('|', 'account', $get->('name'), $get->('type')), "\n";
        next;
    }
    my $who = $r{header} eq 'Type:Invst' ? $get->('text') : $get->('payee');
    my $number = $r{header} eq 'Type:Invst' ? $get->('action') : $get->('number');
    my @fields = ($r{header}, $get->('date'), $get->('transaction'), $who, $get->('memo'),
                  $number, $get->('category'));
    push @fields, map { $get->($_) } qw(security price quantity commission)
        if $r{header} eq 'Type:Invst';
    print join('|', @fields), "\n";
    for my $split (@{ $r{splits} || [] }) {
        print join('|', '  split', map { defined $_ ? $_ : '' } @$split{qw(category memo amount)}),
            "\n";
    }
}
